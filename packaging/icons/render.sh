#!/usr/bin/env bash
# Renders the program's icon from lunavel.svg into the PNGs of the hicolor
# theme and the Windows lunavel.ico. Run it by hand after changing the SVG and
# commit what it writes: the build itself only copies these files.
# Needs librsvg2-bin (rsvg-convert) and icoutils (icotool).
set -euo pipefail
cd "$(dirname "$0")"

for tool in rsvg-convert icotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "render.sh: $tool is missing (apt-get install librsvg2-bin icoutils)" >&2
        exit 1
    fi
done

sizes=(16 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    mkdir -p "hicolor/${size}x${size}/apps"
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "hicolor/${size}x${size}/apps/lunavel.png" lunavel.svg
done

# Windows keeps the small sizes as bitmaps and the 256 px one as PNG.
ico_args=()
for size in "${sizes[@]}"; do
    if [ "$size" -eq 256 ]; then
        ico_args+=(--raw="hicolor/${size}x${size}/apps/lunavel.png")
    else
        ico_args+=("hicolor/${size}x${size}/apps/lunavel.png")
    fi
done
icotool --create --output=lunavel.ico "${ico_args[@]}"
echo "render.sh: wrote ${#sizes[@]} PNGs and lunavel.ico"
