# mark the cards where a key stored on each is a multiple of 3, of 1000 cards
def main():
    cards = [{"key": 0, "marked": False}] + [{"key": (i * 7919) % 10007, "marked": False} for i in range(1, 1000)]
    for card in cards:
        if card["key"] % 3 == 0:
            card["marked"] = True
    print(sum(1 for card in cards if card["marked"]))
