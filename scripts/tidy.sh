#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: a few bugprone and performance checks, every finding an
# error) over C++ sources, with the release build's compile commands.
#   scripts/tidy.sh FILE...            these files
#   scripts/tidy.sh --changed [BASE]   the engine, game and app sources changed since BASE
#                                      (default: the last 20 commits, or all the history there is)
#   scripts/tidy.sh --all              every engine, game and app source
# The build's precompiled header is GCC's, which clang cannot read: the commands are
# rewritten to include the header's text instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
db_src="build/release/compile_commands.json"
[ -f "$db_src" ] || bash scripts/build.sh release
db_dir="build/tidy"
mkdir -p "$db_dir/pch"
python3 - "$db_src" "$db_dir" <<'PY'
import json, os, re, shutil, sys
src, out = sys.argv[1], sys.argv[2]
entries = json.load(open(src))
for e in entries:
    def copy_pch(m):
        header = m.group(1)
        name = header.replace("/", "_").lstrip("_")
        target = os.path.abspath(os.path.join(out, "pch", name))
        shutil.copyfile(header, target)
        return "-include " + target
    cmd = re.sub(r"-include (\S+cmake_pch\.hxx)", copy_pch, e["command"])
    e["command"] = cmd.replace("-Winvalid-pch", "")
json.dump(entries, open(os.path.join(out, "compile_commands.json"), "w"), indent=1)
PY
sources() { grep -E '^(engine|game|apps)/.*\.cpp$' || true; }
case "${1:-}" in
  --all) mapfile -t files < <(git ls-files | sources) ;;
  --changed)
    base="${2:-}"
    if [ -z "$base" ]; then
      depth=$(git rev-list --count HEAD)
      if [ "$depth" -gt 20 ]; then base="HEAD~20"; else base=$(git rev-list --max-parents=0 HEAD | tail -1); fi
    fi
    mapfile -t files < <(git diff --name-only --diff-filter=d "$base" HEAD | sources) ;;
  *) files=("$@") ;;
esac
if [ "${#files[@]}" -eq 0 ]; then echo "tidy: no sources to check"; exit 0; fi
jobs="${HOPLANE_JOBS:-$(nproc)}"
report="$db_dir/report.txt"
status=0
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -n 4 clang-tidy -p "$db_dir" --quiet >"$report" 2>/dev/null || status=$?
if grep -qE '(error|warning):' "$report" || [ "$status" -ne 0 ]; then
  grep -E -A3 '(error|warning):' "$report" || cat "$report"
  echo "tidy: findings above (${#files[@]} sources checked)"
  exit 1
fi
echo "tidy: ${#files[@]} sources clean"
