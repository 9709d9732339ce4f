#!/usr/bin/env bash
# Reruns the asset generators and fails when a checked-in file differs from what they
# write (a hand edit the generator would lose, or a generator change not regenerated).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
for g in make-models make-levels make-screens make-sounds; do
  python3 "scripts/$g.py" >/dev/null
done
bash scripts/make-icons.sh
# The JSON Schemas of the level and template formats, from the game's component types.
levels_tool="${HOPLANE_LEVELS_TOOL:-build/release/hoplane-levels}"
if [ ! -x "$levels_tool" ]; then
  echo "check-generated: $levels_tool is not built (bash scripts/build.sh release)"
  exit 1
fi
"$levels_tool" schema docs >/dev/null
changed=$(git status --porcelain -- assets docs/level.schema.json docs/template.schema.json)
if [ -n "$changed" ]; then
  echo "The asset generators write something other than what is checked in:"
  echo "$changed"
  git --no-pager diff --stat -- assets docs
  exit 1
fi
echo "generated: every generated asset matches its generator"
