local count = 0
for i = 1, 10000000 do count = count + 1 end
print(count)
