#!/usr/bin/env bash
# Renders the game's icon (web/site/icon.svg) into the PNG sizes desktops ask for:
# assets/icons/hoplane-<N>.png. The window takes one as its icon; installs take them all.
# Needs rsvg-convert (Debian librsvg2-bin). The output is byte for byte the same on
# every run, so scripts/check-generated.sh reruns it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if ! command -v rsvg-convert >/dev/null; then
  echo "make-icons: rsvg-convert is missing (Debian package librsvg2-bin)" >&2
  exit 1
fi
mkdir -p assets/icons
for n in 48 64 128 256 512; do
  rsvg-convert --width "$n" --height "$n" --format png web/site/icon.svg \
    --output "assets/icons/hoplane-$n.png"
done
