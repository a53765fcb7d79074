#!/usr/bin/env python3
"""Sends queries to the terminal this runs in and records the answers, hex-encoded, as JSON.

Usage: ask_terminal.py CASES.json OUT.json
CASES: [{"send": text, "until": regex the answer ends with, "after": text written after}]
"""
import json, os, re, select, sys, termios, time, tty

def ask(fd, send, until, timeout=2.0):
    os.write(fd, send.encode())
    got = b""
    end = time.monotonic() + timeout
    while not re.search(until.encode(), got):
        left = end - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            break
        got += os.read(fd, 4096)
    return got

def main():
    cases = json.load(open(sys.argv[1]))
    fd = os.open("/dev/tty", os.O_RDWR)
    saved = termios.tcgetattr(fd)
    answers = []
    try:
        tty.setraw(fd)
        for case in cases:
            answers.append(ask(fd, case["send"], case["until"]).hex())
            os.write(fd, case.get("after", "").encode())
    finally:
        termios.tcsetattr(fd, termios.TCSAFLUSH, saved)
    with open(sys.argv[2] + ".tmp", "w") as f:
        json.dump(answers, f)
    os.rename(sys.argv[2] + ".tmp", sys.argv[2])

main()
