#!/bin/bash
# Renders every picture under assets/art with the game's own rasteriser (SDL2_image / nanosvg) into
# /tmp/svg-preview/png, checks each file for things that rasteriser does not draw and for colours that
# are not in assets/art/palette.md, and makes a contact sheet /tmp/svg-preview/sheet.png (needs montage).
#   tools/svg-preview/render-all.sh [-s SCALE] [FILE.svg...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=/tmp/svg-preview
scale=1
if [ "${1:-}" = "-s" ]; then scale=$2; shift 2; fi
if [ $# -eq 0 ]; then set -- "$root"/assets/art/*.svg; fi

"$here/build.sh" "$out/svg_preview" >/dev/null || exit 1
mkdir -p "$out/png"

palette=$(grep -o '`#[0-9A-Fa-f]\{6\}`' "$root/assets/art/palette.md" | tr -d '`' | tr a-f A-F | sort -u)
problems=0
for f in "$@"; do
    name=$(basename "$f")
    say() { echo "$name: $*"; problems=$((problems + 1)); }
    grep -q '<!-- palette:' "$f" || say "no palette comment"
    grep -Eq '<(text|tspan|filter|mask|clipPath|pattern|image|style|use)[ >/]' "$f" && say "uses an element the rasteriser does not draw"
    grep -Eq '(filter|mask|clip-path)=' "$f" && say "uses filter/mask/clip-path"
    grep -Eq '<(linear|radial)Gradient' "$f" && ! grep -q 'userSpaceOnUse' "$f" &&
        grep -Eo '<(linear|radial)Gradient[^>]*>' "$f" | grep -Eq '(x1|x2|y1|y2|cx|cy|r|fx|fy)="[0-9.]+"' &&
        say "gradient with bare fractions (drawn flat)"
    grep -Eq '<svg[^>]*viewBox=' "$f" && grep -Eq '<svg[^>]* width=' "$f" && grep -Eq '<svg[^>]* height=' "$f" ||
        say "needs width, height and viewBox"
    for c in $(grep -o '#[0-9A-Fa-f]\{6\}' "$f" | tr a-f A-F | sort -u); do
        echo "$palette" | grep -qx "$c" || say "colour $c is not in the palette"
    done
done

SDL_VIDEODRIVER=dummy "$out/svg_preview" -d "$out/png" -s "$scale" "$@" >"$out/render.log" || {
    cat "$out/render.log"; problems=$((problems + 1)); }

if command -v montage >/dev/null; then
    pngs=()
    for f in "$@"; do pngs+=("$out/png/$(basename "${f%.svg}").png"); done
    montage -background '#777777' -label '%t' -geometry 240x240+6+6 -tile 8x "${pngs[@]}" "$out/sheet.png" 2>/dev/null &&
        echo "contact sheet: $out/sheet.png"
fi
echo "rendered $# pictures into $out/png, $problems problems"
[ "$problems" -eq 0 ]
