# append 10 characters 2*10^6 times, then put the 20 MB string
def main():
    s = ""
    for i in range(2000000):
        s += "abcdefghij"
    print(s)
