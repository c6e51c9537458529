# "k" & (i mod 50000) keys counted into an array, 10^6 times, then summed
def main():
    c = {}
    for i in range(1, 1000001):
        k = "k" + str(i % 50000)
        c[k] = c.get(k, 0) + 1
    t = 0
    for j in range(50000):
        t += c["k" + str(j)]
    print(t)
