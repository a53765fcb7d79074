#!/usr/bin/env bash
# Installs everything Torvo needs to build, run and test on Debian 12 (as root or with sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev libkeybinder-3.0-dev
  nlohmann-json3-dev libbrotli-dev brotli libcurl4-openssl-dev libasio-dev libpng-dev
  libgtest-dev googletest
  xvfb openbox xdotool xclip x11-utils webkit2gtk-driver imagemagick desktop-file-utils dbus
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils  # two RandR monitors side by side (e2e)
  bash zsh procps python3
  fonts-noto-color-emoji  # emoji drawn in colour rather than as missing-glyph boxes
  libsixel-bin  # img2sixel: sixel pictures for the inline-image tests (e2e)
  dpkg-dev file appstream  # the Debian package: cpack's dependency scan, the metainfo validator
  lintian  # the package's policy check (scripts/check-package.sh)
  clang-16 libclang-rt-16-dev  # sanitizer and fuzzing builds: clang 14 lacks std::source_location
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# Node and npm come with the machine; never apt-get them (they conflict).
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
