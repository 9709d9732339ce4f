#!/usr/bin/env bash
# Reruns the asset generators and fails when a checked-in file differs from what they
# write (a hand edit the generator would lose, or a generator change not regenerated).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
for g in make-models make-levels make-screens make-sounds; do
  python3 "scripts/$g.py" >/dev/null
done
bash scripts/make-icons.sh
changed=$(git status --porcelain -- assets)
if [ -n "$changed" ]; then
  echo "The asset generators write something other than what is checked in:"
  echo "$changed"
  git --no-pager diff --stat -- assets
  exit 1
fi
echo "generated: every generated asset matches its generator"
