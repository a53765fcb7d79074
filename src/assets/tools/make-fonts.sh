#!/usr/bin/env bash
# Regenerates the web fonts and licence texts in public/fonts/ (the results are committed,
# so a build never needs these tools). Needs the Debian packages fonts-jetbrains-mono,
# woff2 and python3-fonttools, and the @fontsource packages of package.json (npm ci).
set -euo pipefail
cd "$(dirname "$0")/../../.."
out=public/fonts
fs=node_modules/@fontsource
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# JetBrains Mono: Debian's complete TrueType files, converted.
for style in Regular Bold Italic BoldItalic; do
  cp "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-$style.ttf" "$tmp/"
  woff2_compress "$tmp/JetBrainsMono-$style.ttf" >/dev/null
  cp "$tmp/JetBrainsMono-$style.woff2" "$out/"
done

# Cascadia Mono: fontsource ships it cut into script subsets; merge them back into one
# file per style so the font is usable on its own as well as for the Braille and block ranges.
subsets="latin latin-ext symbols2 braille greek cyrillic cyrillic-ext vietnamese hebrew arabic"
for style in normal:CascadiaMono italic:CascadiaMonoItalic; do
  slant=${style%%:*} name=${style##*:}
  parts=()
  for s in $subsets; do
    cp "$fs/cascadia-mono/files/cascadia-mono-$s-400-$slant.woff2" "$tmp/$name-$s.woff2"
    woff2_decompress "$tmp/$name-$s.woff2" >/dev/null
    parts+=("$tmp/$name-$s.ttf")
  done
  /usr/bin/python3 -m fontTools.merge "${parts[@]}" --output-file="$tmp/$name.ttf" 2>/dev/null
  woff2_compress "$tmp/$name.ttf" >/dev/null
  cp "$tmp/$name.woff2" "$out/"
done

# Chrome fonts: the fontsource subsets as they are.
for subset in latin latin-ext; do
  cp "$fs/inter/files/inter-$subset-300-normal.woff2" "$out/Inter-300-$subset.woff2"
  cp "$fs/montserrat/files/montserrat-$subset-100-normal.woff2" "$out/Montserrat-100-$subset.woff2"
done

# Licence texts: the OFL body once, under the copyright lines of the fonts it covers.
ofl_body() { sed -n '/^This Font Software is licensed/,$p' "$fs/jetbrains-mono/LICENSE"; }
{
  echo "Copyright 2020 The JetBrains Mono Project Authors (https://github.com/JetBrains/JetBrainsMono)"
  echo "Copyright 2016 The Inter Project Authors (https://github.com/rsms/inter)"
  echo "Copyright 2011 The Montserrat Project Authors (https://github.com/JulietaUla/Montserrat)"
  echo
  ofl_body
} >"$out/OFL.txt"
{
  echo "Copyright (c) 2019 - Present, Microsoft Corporation,"
  echo "with Reserved Font Name Cascadia Code."
  echo
  ofl_body
} >"$out/CASCADIA-LICENSE.txt"
ls -l "$out"
