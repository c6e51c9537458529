# if/else with mod, 2*10^6 iterations
def main():
    a = 0
    b = 0
    for i in range(1, 2000001):
        if i % 3 == 0:
            a += 1
        else:
            b += 2
    print(a, b)
