#!/usr/bin/env bash
# Configures and builds one flavour of the project.
#   scripts/build.sh [release|asan|fuzz|web]   (default release) -> build/<flavour>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
flavour="${1:-release}"
build="$root/build/$flavour"
jobs="${HOPLANE_JOBS:-$(nproc)}"
if [[ "$flavour" == web ]]; then exec bash "$root/scripts/build-web.sh"; fi

args=(-G Ninja -S "$root" -B "$build")
case "$flavour" in
  release) args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    args+=(-DCMAKE_BUILD_TYPE=Debug -DHOPLANE_SANITIZE=ON -DHOPLANE_BENCH=OFF) ;;
  fuzz)    args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
                  -DHOPLANE_FUZZ=ON -DHOPLANE_BENCH=OFF) ;;
  *) echo "unknown flavour: $flavour" >&2; exit 2 ;;
esac

cmake "${args[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
