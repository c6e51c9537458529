# a command handler with two parameters, 10^6 calls
gSum = 0


def accumulate(x, y):
    global gSum
    gSum += x + y


def main():
    global gSum
    gSum = 0
    for i in range(1, 1000001):
        accumulate(i, 2)
    print(gSum)
