#!/usr/bin/env bash
# Renders the look-check scene under Xvfb (or, without it, SDL's offscreen driver
# with Mesa's EGL), writes build/<flavour>/look-check.png and checks facts of its
# pixels (sky colours, panel, button label), so a blank or broken frame fails.
#   scripts/look-check.sh [release|asan]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
flavour="${1:-release}"
build="$root/build/$flavour"
png="$build/look-check.png"
rm -f "$png"
unset SDL_VIDEODRIVER
# The system's GL and D-Bus libraries keep a few blocks until exit: not ours to report.
if [ "$flavour" = asan ]; then export ASAN_OPTIONS="detect_leaks=0"; fi
run=("$build/hoplane" --scene look-check --frames 90 --screenshot "$png" --data-dir "$build/look-check-data")
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 540x960x24" "${run[@]}"
else
  SDL_VIDEODRIVER=offscreen "${run[@]}"
fi
HOPLANE_LOOK_PNG="$png" SDL_VIDEODRIVER=dummy "$build/hoplane-tests" --gtest_filter='LookCheckPng.*' --gtest_brief=1
