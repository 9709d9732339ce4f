#!/usr/bin/env bash
# Renders the look-check scene under Xvfb, writes build/<flavour>/look-check.png and
# checks facts of its pixels (sky colours, panel, button label), so a blank or
# broken frame fails.
#   scripts/look-check.sh [release|asan]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
flavour="${1:-release}"
build="$root/build/$flavour"
png="$build/look-check.png"
rm -f "$png"
unset SDL_VIDEODRIVER
xvfb-run -a -s "-screen 0 540x960x24" "$build/hoplane" --scene look-check --frames 90 --screenshot "$png" \
  --data-dir "$build/look-check-data"
HOPLANE_LOOK_PNG="$png" SDL_VIDEODRIVER=dummy "$build/hoplane-tests" --gtest_filter='LookCheckPng.*' --gtest_brief=1
