#!/usr/bin/env bash
# Installs what the project needs, builds the game and runs it: in a window where
# there is a display, otherwise the headless demo. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" release
game="$root/build/release/hoplane"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
else
  echo "No display found: running the headless demo." >&2
  exec "$game" --headless --frames 600 "$@"
fi
