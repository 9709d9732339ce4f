#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bad=$(git ls-files '*.cpp' '*.h' | while read -r f; do
  clang-format --style=file "$f" | cmp -s - "$f" || echo "$f"; done)
if [ -n "$bad" ]; then
  echo "These files are not clang-formatted (run: git ls-files '*.cpp' '*.h' | xargs clang-format -i):"
  printf '  %s\n' $bad
  exit 1
fi
echo "format: every C++ file matches .clang-format"
