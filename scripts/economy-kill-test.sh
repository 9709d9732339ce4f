#!/usr/bin/env bash
# Nothing paid or won is lost to a kill: plays `--headless --play R --bot` from an empty data
# directory and kills it (SIGKILL, the game's own hook HOPLANE_KILL_AT) at chosen frames of
# the moments where crystals and rewards change hands: a shop draw running, the bonus finish
# screen (its count-up and gem flight), the chest room (the chest flights), the finish and
# reward screens (the level's payout, the box claim). Each kill lands a random 0 to 20 ms
# after its frame, so the store's writer is caught before, in and after its commits.
#
# The reference is the same run without a kill (the bot and the game are deterministic for
# one seed; each killed run is checked to have played the same up to its kill). The game's
# save trace (HOPLANE_STORE_TRACE) gives every state the store is handed, and the frames at
# which something was decided (a press or a let-go, a screen opened, a pickup, a death).
# After each kill, with K the store as the killed run left it:
#   - K is one of the states the reference run saved, up to the kill's frame;
#   - nothing decided is lost: from the decision before K's save to the next decision
#     nothing more may change hands, so K's economy (the balance "Сrystal", keys held, the
#     unlocks, the box progress, the chest prize index, the level and bonus counters) is
#     the reference's as that decision settled. With spent and paid the crystals the
#     reference paid out and took in up to then: balance(K) + spent = start + paid.
#   scripts/economy-kill-test.sh [N]   N kills, default 40, spread over the four moments;
#                                      by hand, 500 or more; HOPLANE_JOBS runs at once
#                                      (default 2); the game is build/release/hoplane or
#                                      $HOPLANE_BIN; HOPLANE_ECON_RACES races a run (40)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kills="${1:-40}"
game="${HOPLANE_BIN:-$root/build/release/hoplane}"
[ -x "$game" ] || { echo "economy-kill-test: no game at $game (build it first)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "economy-kill-test: python3 is needed" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
set +e
python3 "$root/scripts/economy_kill_test.py" "$game" "$kills" "$work" \
  "${HOPLANE_ECON_RACES:-40}" "${HOPLANE_JOBS:-2}"
rc=$?
set -e
if [ "$rc" -ne 0 ] && [ -d "$work/kept" ]; then
  trap - EXIT
  echo "economy-kill-test: the failed runs' data directories and traces are kept in $work/kept" >&2
fi
exit "$rc"
