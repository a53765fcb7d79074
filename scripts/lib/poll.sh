# Waiting on a process the script started; sourced, not run.

# poll_while_alive PID TRIES COMMAND...: runs COMMAND every tenth of a second until it succeeds
# (returns 0); returns 1 once PID has ended or after TRIES tries.
poll_while_alive() {
  local pid=$1 tries=$2 try
  shift 2
  for try in $(seq "$tries"); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
