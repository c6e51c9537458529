#!/usr/bin/env python3
"""The peer of the browser benchmark: a minimal client of the debugging-pipe
protocol driving the same Chromium. Runs N evaluations of 1+1 and loads the
page given, then prints "round_trips_per_second load_seconds"."""
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time


def main():
    count = int(sys.argv[1])
    page = sys.argv[2]
    commands_read, commands_write = os.pipe()
    replies_read, replies_write = os.pipe()
    profile = tempfile.mkdtemp(prefix="kestrova-bench-peer-")

    def child():
        os.dup2(commands_read, 3)
        os.dup2(replies_write, 4)

    argv = ["chromium-headless-shell", "--remote-debugging-pipe", "--disable-gpu", "--no-first-run",
            "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        argv.append("--no-sandbox")
    argv.append("about:blank")
    process = subprocess.Popen(argv, preexec_fn=child, pass_fds=(3, 4), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(commands_read)
    os.close(replies_write)
    buffer = b""
    deadline = time.time() + 120
    next_id = [0]

    def receive():
        nonlocal buffer
        while b"\0" not in buffer:
            if time.time() > deadline:
                raise SystemExit("peer: deadline passed")
            ready, _, _ = select.select([replies_read], [], [], 1.0)
            if not ready:
                continue
            data = os.read(replies_read, 1 << 16)
            if not data:
                raise SystemExit("peer: the browser ended")
            buffer += data
        message, _, buffer = buffer.partition(b"\0")
        return json.loads(message)

    def call(method, params, session=None, until=None):
        next_id[0] += 1
        message = {"id": next_id[0], "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(commands_write, json.dumps(message).encode() + b"\0")
        answer = None
        while True:
            reply = receive()
            if reply.get("id") == next_id[0]:
                answer = reply
                if until is None:
                    return answer
            elif until is not None and until(reply):
                return answer

    try:
        target = call("Target.createTarget", {"url": "about:blank"})["result"]["targetId"]
        session = call("Target.attachToTarget", {"targetId": target, "flatten": True})["result"]["sessionId"]
        call("Page.enable", {}, session)
        start = time.perf_counter()
        for _ in range(count):
            call("Runtime.evaluate", {"expression": "1+1", "returnByValue": True}, session)
        trips = count / (time.perf_counter() - start)
        start = time.perf_counter()
        call("Page.navigate", {"url": page}, session,
             until=lambda m: m.get("method") == "Page.frameStoppedLoading" and m["params"]["frameId"] == target)
        load = time.perf_counter() - start
        print("%.1f %.4f" % (trips, load))
        call("Browser.close", {})
    finally:
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
