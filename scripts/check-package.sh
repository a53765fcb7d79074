#!/usr/bin/env bash
# Checks the Debian package as a user meets it: the desktop entry and the AppStream file validate,
# lintian finds no error in the package, the executable is built hardened, the package installs
# with apt, `x-terminal-emulator -e ...` runs its command through torvo on a virtual display, and
# removing the package withdraws the alternative. Needs root (or sudo) and an existing build
# (scripts/build.sh). Leaves the system as it found it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xvfb.sh

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then SUDO="sudo"; else
    echo "package check: SKIPPED, installing a package needs root or sudo"
    exit 0
  fi
fi
# The alternatives of x-terminal-emulator, one per line (read whole: grep -q on a pipe would end
# the writer early, which pipefail reports as a failure).
terminals() { update-alternatives --list x-terminal-emulator 2>/dev/null || true; }

# Another dpkg or apt run (a neighbour's install) may hold the lock for a while.
APT=($SUDO env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=300)

fail() { echo "package check: FAILED: $*" >&2; exit 1; }
step() { echo "package check: $*"; }

step "validating the desktop entry and the AppStream metainfo"
desktop-file-validate src/assets/desktop/torvo.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net src/assets/desktop/dev.torvo.terminal.metainfo.xml || fail "appstreamcli validate"

step "building the package"
deb=$(scripts/package.sh | tail -n 1)
deb=$(realpath "$deb")
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libwebkit2gtk-4.1-0* && "$depends" == *libgtk-3-0* && "$depends" == *libcurl4* ]] || fail "Depends lacks the linked libraries: $depends"
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/torvo ./usr/libexec/torvo/torvo ./usr/libexec/torvo/torvo-update-check ./usr/share/applications/torvo.desktop \
         ./usr/share/metainfo/dev.torvo.terminal.metainfo.xml \
         ./usr/share/icons/hicolor/48x48/apps/torvo.png ./usr/share/icons/hicolor/scalable/apps/torvo.svg \
         ./usr/share/man/man1/torvo.1.gz ./usr/share/doc/torvo/copyright ./usr/share/doc/torvo/changelog.gz; do
  grep -q " $f\$" <<<"$contents" || fail "$f is not in the package"
done

step "running lintian on the package"
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh)"
# Errors fail the check; warnings and notes are shown for whoever reads the log.
lintian_out=$(lintian --display-info --tag-display-limit 0 "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[ -n "$lintian_out" ] && echo "$lintian_out"
if grep -q '^E: ' <<<"$lintian_out"; then fail "lintian reports errors"; fi

step "checking the hardening of the build"
# Every compile line of the release build fortifies libc calls...
compiles=$(grep -c '"command"' build/compile_commands.json)
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong; do
  with=$(grep '"command"' build/compile_commands.json | grep -c -- "$flag" || true)
  [ "$compiles" -eq "$with" ] || fail "$((compiles - with)) of $compiles compile lines lack $flag"
done
# ...and every executable, the command, the host it starts and the host's update helper, is
# position independent, with its relocations read-only once resolved at start.
for exe in build/torvo build/libexec/torvo/torvo build/libexec/torvo/torvo-update-check; do
  elf_header=$(readelf -h "$exe")
  grep -q 'Type: *DYN' <<<"$elf_header" || fail "$exe is not a position-independent executable"
  readelf -lW "$exe" | grep -q GNU_RELRO || fail "$exe has no read-only relocations (-z relro)"
  readelf -dW "$exe" | grep -Eq 'BIND_NOW|FLAGS.*NOW' || fail "$exe resolves symbols lazily (no -z now)"
done
# Debian 12's C start-up files carry no control-flow marking, so no executable linked on it gets
# one (/usr/bin/ls neither): that check is left out.
if command -v hardening-check >/dev/null; then
  for exe in build/torvo build/libexec/torvo/torvo build/libexec/torvo/torvo-update-check; do
    hardening-check --nocfprotection "$exe" || fail "hardening-check $exe"
  done
fi

work=$(mktemp -d /tmp/torvo-package-check.XXXXXX)
installed=""
previous_choice=""
app_pid=""
xvfb_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ -n "$installed" ]; then "${APT[@]}" remove torvo >/dev/null 2>&1 || true; fi
  if [ -n "$previous_choice" ]; then $SUDO update-alternatives --set x-terminal-emulator "$previous_choice" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

step "installing $(basename "$deb")"
# Restored afterwards when the user had picked a terminal by hand.
query=$(update-alternatives --query x-terminal-emulator 2>/dev/null || true)
if grep -q '^Status: manual' <<<"$query"; then previous_choice=$(sed -n 's/^Value: //p' <<<"$query"); fi
"${APT[@]}" install "$deb" >/dev/null || fail "apt-get install $deb"
installed=1
grep -qx /usr/bin/torvo <<<"$(terminals)" || fail "x-terminal-emulator alternative not registered"
[ "$(/usr/bin/torvo --version)" = "torvo $(dpkg-deb -f "$deb" Version)" ] || fail "installed torvo reports $(/usr/bin/torvo --version)"
# A terminal with a higher priority may already be installed: pick torvo for this check.
if [ "$(readlink -f /usr/bin/x-terminal-emulator)" != /usr/bin/torvo ]; then
  $SUDO update-alternatives --set x-terminal-emulator /usr/bin/torvo >/dev/null
fi
# Images that leave manual pages out (dpkg path-exclude) have no page to link.
if [ -e /usr/share/man/man1/torvo.1.gz ] &&
   [ "$(readlink -f /usr/share/man/man1/x-terminal-emulator.1.gz)" != /usr/share/man/man1/torvo.1.gz ]; then
  fail "x-terminal-emulator's manual page is not torvo's"
fi

step "running x-terminal-emulator -e on a virtual display"
start_xvfb 140 180 1280x800x24 "$work/xvfb.log" || fail "could not start Xvfb"
mkdir -p "$work/home" "$work/tmp"
out="$work/OUT"
DISPLAY=$display HOME="$work/home" TMPDIR="$work/tmp" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_CACHE_HOME="$work/home/.cache" NO_AT_BRIDGE=1 \
  x-terminal-emulator -e sh -c "echo ok > '$out'" >"$work/app.log" 2>&1 &
app_pid=$!
poll_while_alive "$app_pid" 900 test -s "$out" || true
[ "$(cat "$out" 2>/dev/null)" = ok ] || { cat "$work/app.log" >&2; fail "the command did not run through x-terminal-emulator"; }
# The command's pane was the window's only one: its end closes the window and torvo exits 0, as
# launchers and scripts expect.
for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && { cat "$work/app.log" >&2; fail "torvo kept running after the command ended"; }
app_status=0
wait "$app_pid" || app_status=$?
app_pid=""
[ "$app_status" -eq 0 ] || { cat "$work/app.log" >&2; fail "torvo exited with status $app_status after the command"; }

step "removing the package"
"${APT[@]}" remove torvo >/dev/null || fail "apt-get remove torvo"
installed=""
[ ! -e /usr/bin/torvo ] || fail "/usr/bin/torvo is still there"
[ ! -e /usr/libexec/torvo/torvo ] || fail "/usr/libexec/torvo/torvo is still there"
if grep -qx /usr/bin/torvo <<<"$(terminals)"; then fail "the x-terminal-emulator alternative outlived the package"; fi
step "passed"
