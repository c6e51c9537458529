# put i * 2 into a[i], i to 300,000, then sum a[i]
def main():
    a = {}
    for i in range(1, 300001):
        a[i] = i * 2
    t = 0
    for i in range(1, 300001):
        t += a[i]
    print(t)
