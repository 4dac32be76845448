#!/bin/bash
# Draws every sprite of content/art with the game's own rasterizer (SDL_image's nanosvg) into
# one labelled contact sheet, for looking at the art. Needs gcc, SDL2_image (both installed by
# scripts/setup) and ImageMagick's montage.
#
#     bash tools/art/contact_sheet.sh [OUT.png] [SCALE]     (default /tmp/umbrak-art.png, 2)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-/tmp/umbrak-art.png}
scale=${2:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 -Wall -Wextra -Werror "$root/tools/art/preview.c" -o "$work/preview" \
  $(pkg-config --cflags --libs SDL2_image)
mkdir -p "$work/png"
"$work/preview" "$scale" "$work/png" "$root"/content/art/*.svg
font=$(fc-match -f '%{file}' Lato 2>/dev/null || true)
montage -background '#5A4A3A' -fill '#F4EDE1' ${font:+-font "$font"} -pointsize 13 \
  -label '%t' "$work"/png/*.png -geometry '180x180>+10+10' -tile 8x "$out"
echo "$out"
