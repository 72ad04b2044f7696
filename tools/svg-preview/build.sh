#!/bin/sh
# Builds the SVG preview tool into /tmp (or $1). Needs libsdl2-dev and libsdl2-image-dev (>= 2.6).
set -e
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-/tmp/svg-preview/svg_preview}
mkdir -p "$(dirname "$out")"
cc -O2 -Wall -Wextra -o "$out" "$here/svg_preview.c" $(pkg-config --cflags --libs sdl2 SDL2_image)
echo "built $out"
