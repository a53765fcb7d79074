#!/usr/bin/env bash
# Regenerates the icons in public/ and src/assets/desktop/icons/ from src/assets/desktop/torvo.svg
# with ImageMagick. The results are committed, so a build never needs this.
set -euo pipefail
cd "$(dirname "$0")/../../.."
svg=src/assets/desktop/torvo.svg
desk=src/assets/desktop/icons
mkdir -p "$desk"

# render SIZE OUT [BACKGROUND]: the icon at SIZE×SIZE, 8-bit RGBA, without metadata.
render() {
  convert -background none -density 300 "$svg" -resize "$1x$1" \
    ${3:+-background "$3" -flatten} -strip -define png:exclude-chunks=date,time "PNG32:$2"
}

render 16 public/favicon-16x16.png
render 32 public/favicon-32x32.png
render 192 public/android-chrome-192x192.png
render 512 public/android-chrome-512x512.png
# Home-screen icons get no transparency: the system draws its own mask.
render 180 public/apple-touch-icon.png "#09090b"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
render 48 "$tmp/48.png"
convert public/favicon-16x16.png public/favicon-32x32.png "$tmp/48.png" public/favicon.ico

for size in 48 64 128 256; do render "$size" "$desk/torvo-$size.png"; done
ls -l public/*.png public/favicon.ico "$desk"
