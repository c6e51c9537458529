# copy a button onto its card 1000 times, then count the buttons
def main():
    controls = [{"id": 1003, "name": ""}, {"id": 1004, "name": "model"}]
    model = controls[1]
    for i in range(1, 1001):
        copy = dict(model)
        copy["id"] = 1004 + i
        controls.append(copy)
    print(len(controls))
