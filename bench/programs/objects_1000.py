# create 1000 buttons, rename them, move every tenth to the back, delete them
def main():
    objects = {1003: {"name": ""}}
    layers = [1003]
    ids = []
    for i in range(1, 1000 + 1):
        oid = 1003 + i
        objects[oid] = {"name": ""}
        layers.append(oid)
        ids.append(oid)
    for i, oid in enumerate(ids, 1):
        objects[oid]["name"] = "n%d" % i
    for i in range(0, 1000, 10):
        oid = ids[i]
        layers.remove(oid)
        layers.insert(0, oid)
    second = objects[layers[1]]["name"]
    for oid in ids:
        del objects[oid]
        layers.remove(oid)
    print(second, len(objects))
