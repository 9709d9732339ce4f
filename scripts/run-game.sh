#!/usr/bin/env bash
# Installs what a player needs, builds the game and runs it: in a window where
# there is a display, otherwise one race played headless by the bot, which prints what
# happened. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" release hoplane
game="$root/build/release/hoplane"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
else
  echo "No display found: the bot plays one race headless." >&2
  exec "$game" --headless --play 1 --bot "$@"
fi
