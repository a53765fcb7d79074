#!/usr/bin/env python3
"""Compares the terminal's column advance over runs of characters with the C library's wcswidth.

Usage: measure_widths.py CASES.json OUT.json
CASES: list of strings. Each is written after one "x" on a cleared line, then the cursor position is
asked for (CSI 6n). OUT: [[string, wcswidth, advance]] for every case.
"""
import ctypes, os, re
from raw_tty import read_until, run_raw

libc = ctypes.CDLL("libc.so.6")
libc.setlocale.argtypes = [ctypes.c_int, ctypes.c_char_p]
libc.setlocale(6, b"C.UTF-8")  # LC_ALL
libc.wcswidth.argtypes = [ctypes.c_wchar_p, ctypes.c_size_t]

CURSOR_REPORT = rb"\x1b\[(\d+);(\d+)R"

def column(fd):
    m = re.search(CURSOR_REPORT, read_until(fd, CURSOR_REPORT, 3.0))
    return int(m.group(2)) if m else -1

def talk(fd, cases):
    out = []
    for s in cases:
        os.write(fd, ("\r\x1b[2Kx" + s + "\x1b[6n").encode())
        out.append([s, libc.wcswidth(s, len(s)), column(fd) - 2])
    os.write(fd, b"\r\x1b[2K")
    return out

run_raw(talk)
