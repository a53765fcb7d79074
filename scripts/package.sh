#!/usr/bin/env bash
# Builds the Debian package from the normal build and prints its path (build/torvo_<version>_<arch>.deb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
(cd build && cpack -G DEB >/dev/null)
version=$(sed -n 's/^project(torvo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb="build/torvo_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "package.sh: cpack did not produce $deb" >&2; exit 1; }
echo "$deb"
