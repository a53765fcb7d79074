#!/usr/bin/env python3
"""Compares the terminal's column advance over runs of characters with the C library's wcswidth.

Usage: measure_widths.py CASES.json OUT.json
CASES: list of strings. Each is written after one "x" on a cleared line, then the cursor position is
asked for (CSI 6n). OUT: [[string, wcswidth, advance]] for every case.
"""
import ctypes, json, os, re, select, sys, termios, time, tty

libc = ctypes.CDLL("libc.so.6")
libc.setlocale.argtypes = [ctypes.c_int, ctypes.c_char_p]
libc.setlocale(6, b"C.UTF-8")  # LC_ALL
libc.wcswidth.argtypes = [ctypes.c_wchar_p, ctypes.c_size_t]

def column(fd):
    got = b""
    end = time.monotonic() + 3
    while True:
        m = re.search(rb"\x1b\[(\d+);(\d+)R", got)
        if m:
            return int(m.group(2))
        left = end - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            return -1
        got += os.read(fd, 4096)

def main():
    cases = json.load(open(sys.argv[1]))
    fd = os.open("/dev/tty", os.O_RDWR)
    saved = termios.tcgetattr(fd)
    out = []
    try:
        tty.setraw(fd)
        for s in cases:
            os.write(fd, ("\r\x1b[2Kx" + s + "\x1b[6n").encode())
            out.append([s, libc.wcswidth(s, len(s)), column(fd) - 2])
        os.write(fd, b"\r\x1b[2K")
    finally:
        termios.tcsetattr(fd, termios.TCSAFLUSH, saved)
    with open(sys.argv[2] + ".tmp", "w") as f:
        json.dump(out, f)
    os.rename(sys.argv[2] + ".tmp", sys.argv[2])

main()
