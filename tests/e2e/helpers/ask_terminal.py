#!/usr/bin/env python3
"""Sends queries to the terminal this runs in and records the answers, hex-encoded, as JSON.

Usage: ask_terminal.py CASES.json OUT.json
CASES: [{"send": text, "until": regex the answer ends with, "after": text written after,
         "wait": seconds to wait for the answer, 2 unless given}]
"""
import os
from raw_tty import read_until, run_raw

def talk(fd, cases):
    answers = []
    for case in cases:
        os.write(fd, case["send"].encode())
        answers.append(read_until(fd, case["until"].encode(), case.get("wait", 2.0)).hex())
        os.write(fd, case.get("after", "").encode())
    return answers

run_raw(talk)
