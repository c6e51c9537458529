# sort 10000 cards by a key stored on each, then read the first three keys
def main():
    cards = [{"key": 0}] + [{"key": (i * 7919) % 10007} for i in range(1, 10000)]
    cards.sort(key=lambda card: card["key"], reverse=True)
    print(cards[0]["key"], cards[1]["key"], cards[2]["key"])
