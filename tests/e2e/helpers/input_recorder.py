#!/usr/bin/python3
# A program that takes the terminal as full-screen programs do and records every byte it reads.
#
# usage: input_recorder.py OUT [alt] [mouse] [paste] [focus] [keypad] [ask]
#   alt    switch to the alternate screen
#   mouse  turn on mouse reporting (button events, SGR encoding)
#   paste  turn on bracketed paste
#   focus  turn on focus reporting
#   keypad switch the keypad to application mode (ESC =)
#   ask    once ready, ask for the status report and the device attributes
# Prints "RECORDING" once ready; ends on the byte "q" typed alone, leaving OUT as hex.
import os
import sys
import termios
import tty

out = sys.argv[1]
opts = set(sys.argv[2:])
on = ("\x1b[?1004h" if "focus" in opts else "") + ("\x1b[?1049h" if "alt" in opts else "") + ("\x1b[?1000h\x1b[?1006h" if "mouse" in opts else "") + (
    "\x1b[?2004h" if "paste" in opts else "") + ("\x1b=" if "keypad" in opts else "")
off = ("\x1b>" if "keypad" in opts else "") + ("\x1b[?2004l" if "paste" in opts else "") + ("\x1b[?1006l\x1b[?1000l" if "mouse" in opts else "") + (
    "\x1b[?1049l" if "alt" in opts else "") + ("\x1b[?1004l" if "focus" in opts else "")

fd = sys.stdin.fileno()
saved = termios.tcgetattr(fd)
tty.setraw(fd)
got = bytearray()
try:
    os.write(1, (on + "RECORDING\r\n" + ("\x1b[5n\x1b[c" if "ask" in opts else "")).encode())
    while True:
        chunk = os.read(fd, 4096)
        if not chunk or chunk == b"q":
            break
        got += chunk
        with open(out, "w") as f:
            f.write(got.hex())
finally:
    termios.tcsetattr(fd, termios.TCSADRAIN, saved)
    os.write(1, off.encode())
with open(out, "w") as f:
    f.write(got.hex())
