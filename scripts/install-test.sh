#!/usr/bin/env bash
# The installed game, as a player gets it (ctest runs both parts):
#   scripts/install-test.sh tree BUILD   cmake --install into a temporary prefix; the
#       installed hoplane plays a race headless from another folder, finding its assets
#       beside itself and keeping the progress in $XDG_DATA_HOME and the log and app
#       events in $XDG_STATE_HOME; the desktop entry passes desktop-file-validate and
#       the metainfo file appstreamcli validate
#   scripts/install-test.sh deb BUILD    cpack -G DEB; the package's file list and
#       dependencies, and the game unpacked from it plays a race
set -euo pipefail
part="$1" build="$(cd "$2" && pwd)"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
app=io.github.hoplane.Hoplane
fail() { echo "install-test: $*" >&2; exit 1; }

# The source tree's assets (a build tree's fallback) hidden under an empty folder, in a
# mount namespace of the command's own, where the system lets one be made.
hidden=()
mkdir -p "$tmp/empty"
if unshare -rm true 2>/dev/null; then
  hidden=(unshare -rm bash -c 'mount --bind "$0" "$1" && shift && exec "$@"'
          "$tmp/empty" "$root/assets")
else
  echo "install-test: no mount namespace here; the source tree's assets stay in reach" >&2
fi

# Plays one race with the game under PREFIX, run from /, with the source tree out of reach.
play() { # prefix
  local out
  out="$(cd / && "${hidden[@]}" env -u HOPLANE_ASSETS HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" \
         XDG_STATE_HOME="$tmp/state" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
         "$1/bin/hoplane" --headless --play 1 --bot --seed 3 2>"$tmp/stderr")" ||
    { cat "$tmp/stderr" >&2; fail "$1/bin/hoplane --headless --play 1 failed"; }
  grep -q '"winner":' <<<"$out" || fail "no race line from $1/bin/hoplane: $out"
  [[ -f "$tmp/data/hoplane/progress.db" ]] || fail "no progress.db in \$XDG_DATA_HOME/hoplane"
  for f in hoplane.log analytics.jsonl; do
    [[ -s "$tmp/state/hoplane/$f" ]] || fail "no $f in \$XDG_STATE_HOME/hoplane"
    [[ ! -e "$tmp/data/hoplane/$f" ]] || fail "$f written to the data directory"
  done
  if grep -E "\[(error|critical)\]" "$tmp/state/hoplane/hoplane.log"; then
    fail "the installed game logged errors"
  fi
  rm -rf "$tmp/data" "$tmp/state"
}

case "$part" in
tree)
  prefix="$tmp/prefix"
  cmake --install "$build" --prefix "$prefix" --strip >/dev/null
  for f in bin/hoplane bin/hoplane-levels share/hoplane/configs share/hoplane/levels \
           share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
           share/icons/hicolor/scalable/apps/$app.svg share/doc/hoplane/levels.md; do
    [[ -e "$prefix/$f" ]] || fail "cmake --install left out $f"
  done
  [[ "$("$prefix/bin/hoplane" --version)" == "hoplane $(sed -n 's/^project(Hoplane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" ]] ||
    fail "hoplane --version is not the project's version"
  play "$prefix"
  (cd / && "${hidden[@]}" "$prefix/bin/hoplane-levels" check \
     "$prefix/share/hoplane/levels/Easy01.json" >/dev/null) ||
    fail "the installed hoplane-levels cannot check an installed level"
  command -v desktop-file-validate >/dev/null ||
    fail "desktop-file-validate is missing (scripts/install-deps.sh --dev installs desktop-file-utils)"
  desktop-file-validate "$prefix/share/applications/$app.desktop" ||
    fail "desktop-file-validate refuses the desktop entry"
  grep -qx "Exec=hoplane" "$prefix/share/applications/$app.desktop" ||
    fail "the desktop entry does not start hoplane"
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" >/dev/null ||
      fail "appstreamcli validate refuses the metainfo file"
  else
    fail "appstreamcli is missing (scripts/install-deps.sh --dev installs appstream)"
  fi
  ;;
deb)
  (cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >/dev/null)
  deb="$(ls "$tmp"/pkg/hoplane_*.deb)"
  dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/files"
  want=(./usr/bin/hoplane ./usr/bin/hoplane-levels ./usr/share/hoplane/configs/
        ./usr/share/hoplane/levels/Easy01.json ./usr/share/applications/$app.desktop
        ./usr/share/metainfo/$app.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/$app.svg)
  for icon in "$root"/assets/icons/hoplane-*.png; do
    [[ -e "$icon" ]] || continue
    n="$(basename "$icon" .png)"; n="${n#hoplane-}"
    want+=("./usr/share/icons/hicolor/${n}x${n}/apps/$app.png")
  done
  for f in "${want[@]}"; do grep -qxF "$f" "$tmp/files" || fail "the package lacks $f"; done
  if grep '^\./usr/share/hoplane/' "$tmp/files" | grep -q '\.md$'; then
    fail "the package's assets hold Markdown notes"
  fi
  depends="$(dpkg-deb -f "$deb" Depends)"
  for d in libsdl2 libfontconfig1 libsqlite3 fonts-dejavu-core libgl1; do
    grep -q "$d" <<<"$depends" || fail "the package does not depend on $d: $depends"
  done
  dpkg-deb -x "$deb" "$tmp/root"
  play "$tmp/root/usr"
  ;;
*) fail "unknown part $part (tree or deb)" ;;
esac
echo "install-test $part: ok"
