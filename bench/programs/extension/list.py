items = []
for i in range(1000000):
    items.append(7)
print(len(items))
