#!/usr/bin/env bash
# Configures and builds one flavour of the project.
#   scripts/build.sh [release|asan|fuzz|web] [TARGET...]   (default release, every target)
#       -> build/<flavour>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
flavour="${1:-release}"
build="$root/build/$flavour"
jobs="${HOPLANE_JOBS:-$(nproc)}"
if [[ "$flavour" == web ]]; then exec bash "$root/scripts/build-web.sh"; fi

args=(-G Ninja -S "$root" -B "$build")
if [[ "${HOPLANE_WERROR:-0}" == 1 ]]; then args+=(-DHOPLANE_WERROR=ON); else args+=(-DHOPLANE_WERROR=OFF); fi
# A compiler cache where there is one: rebuilding a flavour after a small change, or
# after a fresh checkout at the same place, recompiles only what changed.
if command -v ccache >/dev/null 2>&1; then
  args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
fi
case "$flavour" in
  release) args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    args+=(-DCMAKE_BUILD_TYPE=Debug -DHOPLANE_SANITIZE=ON -DHOPLANE_BENCH=OFF) ;;
  fuzz)    args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
                  -DHOPLANE_FUZZ=ON -DHOPLANE_BENCH=OFF) ;;
  *) echo "unknown flavour: $flavour" >&2; exit 2 ;;
esac

cmake "${args[@]}" >/dev/null
targets=()
for t in "${@:2}"; do targets+=(--target "$t"); done
cmake --build "$build" -j "$jobs" "${targets[@]}"
