#!/usr/bin/env python3
"""Times one sixel picture in the terminal this runs in: from the first byte written to the answer
to a cursor-position request sent after it, which the terminal gives once it has parsed the picture.

Usage: sixel_timer.py FILE   (prints "sixel-ms N", or "sixel-error ..." without an answer in 60 s)
"""
import os, re, select, sys, termios, time, tty

data = open(sys.argv[1], "rb").read()
fd = os.open("/dev/tty", os.O_RDWR)
saved = termios.tcgetattr(fd)
try:
    tty.setraw(fd)
    start = time.monotonic()
    view = memoryview(data)
    while view:
        view = view[os.write(fd, view):]
    os.write(fd, b"\x1b[6n")
    got = b""
    deadline = start + 60
    while not re.search(rb"\x1b\[\d+;\d+R", got):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            break
        got += os.read(fd, 4096)
    elapsed = time.monotonic() - start
finally:
    termios.tcsetattr(fd, termios.TCSAFLUSH, saved)
if re.search(rb"R", got):
    print(f"\nsixel-ms {elapsed * 1000:.0f}")
else:
    print("\nsixel-error no answer within 60 s")
