#!/usr/bin/env bash
# Renders the hand-drawn icon data/icons/zephlora.svg into the PNG sizes of
# the hicolor theme (data/icons/<size>.png). The PNGs are committed, so a
# build needs no SVG renderer; run this after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" zephlora.svg -o "$size.png"
done
