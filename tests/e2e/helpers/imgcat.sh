#!/bin/sh
# Shows a picture file inline as imgcat does: OSC 1337 File=, the file in base64. Usage: imgcat.sh FILE
set -e
name=$(basename "$1" | base64 -w0)
printf '\033]1337;File=name=%s;size=%d;inline=1:' "$name" "$(wc -c <"$1")"
base64 -w0 <"$1"
printf '\a\n'
