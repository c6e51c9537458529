count = 0
for i in range(10000000):
    count += 1
print(count)
