#!/usr/bin/env bash
# Save durability under kill -9: plays levels in a row headless with the bot and kills
# the game at a random moment, N times, each run going on from the store the last one
# left. After every kill:
#   - the store (a copy of it, with any journal, so the game itself recovers the real
#     one) passes PRAGMA integrity_check;
#   - no stored counter went back: levelIndex is at least the level of the last race
#     line the killed run printed (each line is printed as its race ends) and at least
#     what the previous kill left, AnalyticsLevelIndex never goes down;
#   - the next start opens the store without moving it aside (no .corrupt-* file, no
#     save-file error in the log).
#   scripts/kill-test.sh [N]      N kills, default 50; the game is build/release/hoplane
#                                 or $HOPLANE_BIN
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kills="${1:-50}"
game="${HOPLANE_BIN:-$root/build/release/hoplane}"
[ -x "$game" ] || { echo "kill-test: no game at $game (build it first)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "kill-test: sqlite3 is needed" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"
scratch="$work/check"
mkdir -p "$data" "$scratch"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail() {
  echo "kill-test: FAILED after kill $i: $*" >&2
  echo "kill-test: the data directory is kept at $work/kept" >&2
  cp -a "$data" "$work/kept" 2>/dev/null || true
  trap - EXIT
  exit 1
}

stored() {  # key -> the stored value in the checked copy, or 0
  sqlite3 "$scratch/progress.db" "SELECT value FROM prefs WHERE key = '$1'" 2>/dev/null || true
}

prevLevel=0 prevAnalytics=0 races=0 journals=0 noStore=0 maxLevel=0
start=$(date +%s)
for ((i = 1; i <= kills; i++)); do
  out="$work/out"
  "$game" --headless --play 1000000 --bot --data-dir "$data" >"$out" 2>>"$work/stderr" &
  pid=$!
  # 0 to 0.4 s: start-up, the store's open, mid-race and mid-save all get hit.
  sleep "$(printf '0.%03d' $((RANDOM % 400)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  # The last complete race line the run printed.
  last=$(grep -E '^\{("name":"[^"]*",)?"level":-?[0-9]+,.*\}$' "$out" | tail -n 1 | sed -E 's/^\{("name":"[^"]*",)?"level":(-?[0-9]+),.*/\2/' || true)
  races=$((races + $(grep -cE '^\{("name":"[^"]*",)?"level":.*\}$' "$out" || true)))

  if [ ! -e "$data/progress.db" ]; then
    noStore=$((noStore + 1))
    [ -z "$last" ] || fail "a race was reported but there is no store"
    continue
  fi
  rm -f "$scratch"/progress.db*
  cp "$data/progress.db" "$scratch/"
  if [ -e "$data/progress.db-journal" ]; then
    journals=$((journals + 1))
    cp "$data/progress.db-journal" "$scratch/"
  fi
  check=$(sqlite3 "$scratch/progress.db" 'PRAGMA integrity_check' 2>&1) || fail "sqlite3: $check"
  [ "$check" = ok ] || fail "integrity_check: $check"
  level=$(stored levelIndex)
  analytics=$(stored AnalyticsLevelIndex)
  level=${level:-0}
  analytics=${analytics:-0}
  [ -z "$last" ] || [ "$level" -ge "$last" ] || fail "stored levelIndex $level is below the reported level $last"
  [ "$level" -ge "$prevLevel" ] || fail "stored levelIndex went back from $prevLevel to $level"
  [ "$analytics" -ge "$prevAnalytics" ] || fail "stored AnalyticsLevelIndex went back from $prevAnalytics to $analytics"
  prevLevel=$level
  prevAnalytics=$analytics
  [ "$level" -le "$maxLevel" ] || maxLevel=$level
  if compgen -G "$data/progress.db.corrupt-*" >/dev/null; then fail "a store was moved aside"; fi
  if grep -qE 'save file|Saving progress' "$data/hoplane.log" 2>/dev/null; then
    fail "the log reports a store problem: $(grep -E 'save file|Saving progress' "$data/hoplane.log" | head -n 1)"
  fi
done

# The next start after the last kill opens the store as it is.
"$game" --headless --frames 1 --data-dir "$data" >/dev/null 2>>"$work/stderr" || fail "the next start failed"
if compgen -G "$data/progress.db.corrupt-*" >/dev/null; then fail "a store was moved aside"; fi
if grep -qE 'save file|Saving progress' "$data/hoplane.log"; then
  fail "the log reports a store problem: $(grep -E 'save file|Saving progress' "$data/hoplane.log" | head -n 1)"
fi
echo "kill-test: $kills kills in $(( $(date +%s) - start )) s: $races races reported, level $maxLevel reached," \
  "$journals kills left a journal to roll back, $noStore before the store existed; no store damaged," \
  "no counter went back, nothing moved aside"
