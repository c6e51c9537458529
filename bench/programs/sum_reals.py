# sum of 1/i, i to 4*10^6
def main():
    t = 0
    for i in range(1, 4000001):
        t += 1 / i
    print("%.6f" % t)
