#!/usr/bin/env bash
# setup-peers: installs the terminals the comparison benchmark measures Torvo against, and the
# tools it reads memory with. Kept out of scripts/install-deps.sh: the application never needs them.
set -euo pipefail
packages=(xfce4-terminal alacritty)
missing=()
for p in "${packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Another installer may hold the dpkg lock for a while; wait for it rather than fail.
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  if $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; then exit 0; fi
  echo "setup-peers: apt-get failed (attempt $attempt), retrying in 15 s" >&2
  sleep 15
done
exit 1
