#!/usr/bin/env bash
# Installs what the web build and its browser test need, and fetches the sources
# of the libraries that are built for the web (into build/web-deps, not touching
# the machine's apt sources).
#   scripts/install-web-deps.sh [--no-apt]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deps="$root/build/web-deps"
mkdir -p "$deps"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

need=()
command -v emcc >/dev/null || need+=(emscripten)
command -v chromium >/dev/null || need+=(chromium)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
[[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ]] || need+=(fonts-dejavu-core)
for pkg in nlohmann-json3-dev libspdlog-dev libfmt-dev libstb-dev libcli11-dev libgl-dev python3; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [[ ${#need[@]} -gt 0 && "${1:-}" != "--no-apt" ]]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${need[@]}" dpkg-dev
fi
command -v dpkg-source >/dev/null ||
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends dpkg-dev

# Source packages through a private source list and state directory.
fetch_source() { # package version-prefix dir-glob
  local pkg="$1" glob="$2"
  if compgen -G "$deps/$glob" >/dev/null; then return; fi
  local apt="$deps/apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
  local suite uri
  suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  uri="http://deb.debian.org/debian"
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    uri="$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources)"
  fi
  echo "deb-src $uri $suite main" >"$apt/sources.list"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=-"
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
              -o "APT::Sandbox::User=root")
  [[ -f "$apt/lists/updated" ]] || { apt-get "${opts[@]}" update -qq && touch "$apt/lists/updated"; }
  (cd "$deps" && apt-get "${opts[@]}" source -qq "$pkg")
}
fetch_source libsdl2 'libsdl2-2.26.5'
fetch_source bullet 'bullet-3.24*'

# SQLite amalgamation and the browser driver from npm, every package pinned by the lock
# file (npm ci installs exactly it, and again whenever the lock file changes).
lock="$root/scripts/web/package-lock.json"
if [[ ! -f "$deps/node/node_modules/better-sqlite3/deps/sqlite3/sqlite3.c" ||
      ! -d "$deps/node/node_modules/puppeteer-core" ]] ||
   ! cmp -s "$lock" "$deps/node/package-lock.json"; then
  mkdir -p "$deps/node"
  cp "$root/scripts/web/package.json" "$lock" "$deps/node/"
  (cd "$deps/node" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --silent)
fi
echo "web deps ready in $deps"
