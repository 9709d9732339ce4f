#!/usr/bin/env bash
# Installs what a developer needs, builds the project and runs every test.
#   scripts/test.sh          release build
#   scripts/test.sh asan     AddressSanitizer + UndefinedBehaviorSanitizer build
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
flavour="${1:-release}"
bash "$root/scripts/install-deps.sh" --dev
bash "$root/scripts/build.sh" "$flavour"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
if [ "$flavour" = asan ]; then
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
ctest --test-dir "$root/build/$flavour" --output-on-failure --no-tests=error -j "${HOPLANE_JOBS:-$(nproc)}"
