# A private Xvfb display for scripts that drive the real window; sourced, not run.

source "$(dirname "${BASH_SOURCE[0]}")/poll.sh"

# start_xvfb FIRST LAST GEOMETRY LOG: starts Xvfb on the first free display number from FIRST to
# LAST, waits for its socket, and sets `xvfb_pid` and `display` (":N", not exported). The
# caller's cleanup trap ends `xvfb_pid`. Returns 1, with both empty, when no display would start;
# Xvfb's last words are in LOG.
start_xvfb() {
  local first=$1 last=$2 geometry=$3 log=$4 n
  display="" xvfb_pid=""
  for n in $(seq "$first" "$last"); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "$geometry" -nolisten tcp >"$log" 2>&1 &
    xvfb_pid=$!
    if poll_while_alive "$xvfb_pid" 100 test -e "/tmp/.X11-unix/X$n" && kill -0 "$xvfb_pid" 2>/dev/null; then
      display=":$n"
      return 0
    fi
    # One that never opened its socket would outlive the script.
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  return 1
}
