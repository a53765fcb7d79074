#!/usr/bin/env bash
# End-to-end tests: the real torvo on its own Xvfb display with openbox, driven through
# WebKitWebDriver by node's test runner. Usage: tests/e2e/run.sh [test files...]
set -euo pipefail
cd "$(dirname "$0")/../.."

bin=${TORVO_BIN:-build/torvo}
if [ ! -x "$bin" ]; then
  # Outside CI a missing build only skips, loudly; in CI it is a failure.
  if [ -n "${CI:-}" ]; then
    echo "e2e: $bin is missing" >&2
    exit 1
  fi
  echo "e2e: SKIPPED, $bin is not built (build it first: cmake --build build)"
  exit 0
fi
for tool in Xvfb openbox WebKitWebDriver xdotool xclip xprop import dbus-daemon node; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is not installed (scripts/install-deps.sh)" >&2; exit 1; }
done

logs=$(mktemp -d /tmp/torvo-e2e-run.XXXXXX)
xvfb_pid="" wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$logs"
}
trap cleanup EXIT

# Our own display: the first free number from 87 on.
source scripts/lib/xvfb.sh
start_xvfb 87 120 1600x1000x24 "$logs/xvfb.log" || { echo "e2e: could not start Xvfb" >&2; cat "$logs/xvfb.log" >&2; exit 1; }
export DISPLAY=$display

openbox >"$logs/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done

export TORVO_BIN
TORVO_BIN=$(realpath "$bin")
export TORVO_E2E_SCREENSHOTS=${TORVO_E2E_SCREENSHOTS:-$PWD/tests/e2e/screenshots}
rm -rf "$TORVO_E2E_SCREENSHOTS"
echo "e2e: $TORVO_BIN on display $DISPLAY; failure screenshots go to $TORVO_E2E_SCREENSHOTS"

if [ $# -eq 0 ]; then set -- tests/e2e/*.test.mjs; fi
status=0
node --test --test-concurrency=1 --test-reporter=spec "$@" || status=$?
if [ -d "$TORVO_E2E_SCREENSHOTS" ]; then
  echo "e2e: screenshots:"
  ls -1 "$TORVO_E2E_SCREENSHOTS"/* | sed 's/^/  /'
fi
exit $status
