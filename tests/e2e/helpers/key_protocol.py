#!/usr/bin/python3
# Asks for the progressive keyboard protocol, records the keys typed, pops it and records them again.
#
# usage: key_protocol.py OUT
# Pushes flag 1 and queries it; prints "PUSHED" and reads keys until a "." typed alone;
# checks the alternate screen keeps a stack of its own; pops, queries, prints "POPPED" and
# reads keys until "." again. OUT gets JSON: the query answers and the two recordings, as hex.
import json
import os
import re
import select
import sys
import termios
import time
import tty

out = sys.argv[1]


def read_until(fd, pattern, timeout=10):
    got = b""
    end = time.monotonic() + timeout
    while not re.search(pattern, got):
        left = end - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            break
        got += os.read(fd, 4096)
    return got


def ask(fd, request):
    os.write(fd, request + b"\x1b[?u")
    return read_until(fd, rb"\x1b\[\?\d+u").decode("latin1")


fd = os.open("/dev/tty", os.O_RDWR)
saved = termios.tcgetattr(fd)
result = {}
try:
    tty.setraw(fd)
    result["pushed"] = ask(fd, b"\x1b[>1u")
    os.write(fd, b"PUSHED\r\n")
    result["keys_pushed"] = read_until(fd, rb"\.$", 60).hex()
    result["alternate"] = ask(fd, b"\x1b[?1049h")
    result["back"] = ask(fd, b"\x1b[?1049l")
    result["popped"] = ask(fd, b"\x1b[<u")
    os.write(fd, b"POPPED\r\n")
    result["keys_popped"] = read_until(fd, rb"\.$", 60).hex()
finally:
    termios.tcsetattr(fd, termios.TCSAFLUSH, saved)
with open(out + ".tmp", "w") as f:
    json.dump(result, f)
os.rename(out + ".tmp", out)
