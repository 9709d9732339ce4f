#!/usr/bin/env bash
# Installs the Debian packages Hoplane needs.
#   scripts/install-deps.sh        what a player needs to build and run the game
#   scripts/install-deps.sh --dev  that, and what a developer needs to test, measure,
#                                  check and package it
# Idempotent: packages already present are skipped, and apt-get update runs once
# only when something is missing.
set -euo pipefail

# To build and run the game: the compiler and build tools, the libraries, the font.
PLAYER=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev
  libspdlog-dev libfmt-dev libstb-dev libcli11-dev libfontconfig-dev fonts-dejavu-core
  libgl-dev libgles-dev libegl-dev libgl1-mesa-dri
)
# To test, benchmark, fuzz, check the format and the code, look at frames without a
# display, and make and check the Debian package.
DEVELOPER=(
  git python3 sqlite3 ccache
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth clang-format clang-tidy clang libclang-rt-dev
  appstream desktop-file-utils dpkg-dev file
  librsvg2-bin vorbis-tools sox python3-jsonschema
)

case "${1:-}" in
  "") PACKAGES=("${PLAYER[@]}") ;;
  --dev) PACKAGES=("${PLAYER[@]}" "${DEVELOPER[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [--dev]" >&2; exit 2 ;;
esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
