"""The terminal this runs in, in raw mode: reading answers and handing results back as JSON."""
import json, os, re, select, sys, termios, time, tty

def read_until(fd, pattern, timeout):
    """Reads until the bytes read match `pattern` (bytes regex) or `timeout` seconds pass."""
    got = b""
    end = time.monotonic() + timeout
    while not re.search(pattern, got):
        left = end - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            break
        got += os.read(fd, 4096)
    return got

def run_raw(talk):
    """Calls talk(fd) with the controlling terminal in raw mode, then writes its result to argv[2]."""
    cases = json.load(open(sys.argv[1]))
    fd = os.open("/dev/tty", os.O_RDWR)
    saved = termios.tcgetattr(fd)
    try:
        tty.setraw(fd)
        result = talk(fd, cases)
    finally:
        termios.tcsetattr(fd, termios.TCSAFLUSH, saved)
    # Written whole, then renamed, so the test never reads half a file.
    with open(sys.argv[2] + ".tmp", "w") as f:
        json.dump(result, f)
    os.rename(sys.argv[2] + ".tmp", sys.argv[2])
