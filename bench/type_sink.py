#!/usr/bin/python3
# type-sink: the program a terminal runs for bench/typing-rate. It reads the terminal raw and
# notes when each read arrived, until it has COUNT bytes; then it writes OUT as JSON.
# usage: type_sink.py OUT COUNT
import json
import os
import sys
import termios
import time
import tty

out, count = sys.argv[1], int(sys.argv[2])
fd = sys.stdin.fileno()
saved = termios.tcgetattr(fd)
tty.setraw(fd)
got = bytearray()
reads = []
try:
    os.write(1, b"READY\r\n")
    with open(out + ".ready", "w") as f:
        f.write("ready")
    while len(got) < count:
        chunk = os.read(fd, 65536)
        if not chunk:
            break
        reads.append([time.time() * 1000, len(chunk)])
        got += chunk
        with open(out + ".partial", "wb") as f:
            f.write(got)
finally:
    termios.tcsetattr(fd, termios.TCSADRAIN, saved)
with open(out, "w") as f:
    json.dump({"text": got.decode("utf-8", "replace"), "reads": reads}, f)
