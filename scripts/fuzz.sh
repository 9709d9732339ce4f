#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly on a corpus seeded
# with the shipped assets; fails on the first crash, hang or leak.
#   scripts/fuzz.sh                     every target, a minute in all (CI)
#   scripts/fuzz.sh SECONDS [TARGET..]  each named target (default: all) SECONDS long
# Corpora grow in build/fuzz/corpus/<target>; crash inputs land in build/fuzz/crashes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
targets_all=(fuzz_json_assets fuzz_level_check fuzz_level_frames fuzz_store_load
             fuzz_command_line fuzz_material fuzz_png fuzz_font fuzz_record)
seconds="${1:-}"
shift || true
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=("${targets_all[@]}")
# A minute in all unless told otherwise.
[ -n "$seconds" ] || seconds=$(( 60 / ${#targets[@]} ))
[ "$seconds" -ge 1 ] || seconds=1

bash "$root/scripts/build.sh" fuzz
mkdir -p "$build/crashes"

# The seeds: the shipped assets and a few hand-made files per target.
seed() {
  local target="$1" dir="$build/corpus/$1"
  mkdir -p "$dir"
  case "$target" in
    fuzz_json_assets) cp "$root"/fuzz/corpus/*.json "$root"/assets/configs/*.json "$dir"/ ;;
    fuzz_level_check|fuzz_level_frames)
      cp "$root"/assets/levels/*.json "$dir"/
      cp "$root"/assets/templates/*.json "$dir"/ ;;
    fuzz_material) cp "$root"/assets/materials/*.json "$dir"/ ;;
    fuzz_store_load)
      rm -f "$dir/progress.db"
      sqlite3 "$dir/progress.db" \
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);
         INSERT INTO prefs VALUES ('levelIndex', 7), ('indexGenerator', 3), ('Сrystal', 120);" ;;
    fuzz_command_line)
      printf -- '--headless\0--frames\0%s' 10 > "$dir/frames"
      printf -- '--headless\0--play\0%s\0--bot' 3 > "$dir/play"
      printf -- '--headless\0--level\0Easy03\0--bot' > "$dir/level"
      printf -- '--scene\0look-check\0--screenshot\0out.png' > "$dir/scene"
      printf -- '--data-dir\0/tmp/x\0--seed\0%s' 42 > "$dir/seed" ;;
    fuzz_png)
      python3 - "$dir" <<'PY'
import struct, sys, zlib
def png(w, h, colour, path):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(colour) * w for _ in range(h))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
png(4, 4, (255, 0, 0, 255), sys.argv[1] + "/red.png")
png(17, 3, (10, 200, 30, 128), sys.argv[1] + "/green.png")
PY
      ;;
    fuzz_font) cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$dir"/ ;;
    fuzz_record) cp "$root"/fuzz/corpus/*.rec "$dir"/ ;;
  esac
  # Inputs that once crashed a target stay among its seeds.
  if [ -d "$root/fuzz/regress/$target" ]; then cp "$root/fuzz/regress/$target"/* "$dir"/; fi
}

status=0
for t in "${targets[@]}"; do
  seed "$t"
  echo "== $t: ${seconds}s"
  # Inputs are capped in size so each run stays quick; fonts need room for a whole face.
  max_len=262144
  [ "$t" = fuzz_font ] && max_len=1048576
  if ! (cd "$build/crashes" && "$build/$t" -max_total_time="$seconds" -max_len="$max_len" \
          -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 "$build/corpus/$t" \
          2> "$build/$t.log"); then
    echo "$t FAILED: see $build/$t.log and $build/crashes"
    tail -40 "$build/$t.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|cov:" "$build/$t.log" | tail -2
  fi
done
exit $status
