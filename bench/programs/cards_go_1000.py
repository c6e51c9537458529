# go next 1000 times round 1000 cards, each opening with an openCard handler
opened = 0


def open_card(card):
    global opened
    opened += 1


def main():
    cards = [{"number": i + 1} for i in range(1000)]
    current = len(cards) - 1
    for _ in range(1000):
        current = (current + 1) % len(cards)
        open_card(cards[current])
    print(opened, cards[current]["number"])
