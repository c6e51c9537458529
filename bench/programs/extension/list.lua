local list = {}
for i = 1, 1000000 do list[#list + 1] = 7 end
print(#list)
