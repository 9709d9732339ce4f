#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly + WebGL 2) into build/web:
# index.html, hoplane.js, hoplane.wasm, hoplane.data (the packed assets), the manifest
# and the service worker. SDL2 and Bullet come from Debian's source packages, SQLite's
# amalgamation from a pinned npm package (scripts/install-web-deps.sh fetches them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${HOPLANE_JOBS:-$(nproc)}"
deps="$root/build/web-deps"
bash "$root/scripts/install-web-deps.sh"

# Debian's emscripten runs its tools on the machine's node, which does not look in
# Debian's node module folder by itself.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# SDL2 2.26.5, static, without threads.
sdl_src="$(ls -d "$deps"/libsdl2-2.26.5* | head -1)"
sdl_prefix="$deps/sdl2-install"
if [[ ! -f "$sdl_prefix/lib/libSDL2.a" ]]; then
  emcmake cmake -G Ninja -S "$sdl_src" -B "$deps/sdl2-build" -DCMAKE_BUILD_TYPE=Release \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF \
    -DCMAKE_INSTALL_PREFIX="$sdl_prefix" >/dev/null
  cmake --build "$deps/sdl2-build" -j "$jobs"
  cmake --install "$deps/sdl2-build" >/dev/null
fi

# The game itself; the CMake file takes the web branch under the emscripten toolchain.
# The GL header the backend declares its entry points from (emscripten has none).
mkdir -p "$root/build/web-cmake/glinc/GL"
cp /usr/include/GL/glcorearb.h "$root/build/web-cmake/glinc/GL/"
emcmake cmake -G Ninja -S "$root" -B "$root/build/web-cmake" -DCMAKE_BUILD_TYPE=Release \
  -DHOPLANE_WEB_DEPS="$deps" -DHOPLANE_WEB_OUT="$root/build/web" >/dev/null
cmake --build "$root/build/web-cmake" -j "$jobs"
