#!/usr/bin/env bash
# Installs every Debian package Hoplane needs to build, test and look at frames.
# Idempotent: packages already present are skipped, and apt-get update runs once
# only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libbullet-dev libsqlite3-dev sqlite3 nlohmann-json3-dev
  libspdlog-dev libfmt-dev libstb-dev fonts-dejavu-core
  libgl-dev libgles-dev libegl-dev libgl1-mesa-dri
  xvfb xauth clang-format clang-tidy ccache
  clang libclang-rt-dev python3 python3-jsonschema
)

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
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
