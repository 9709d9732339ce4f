#!/usr/bin/env bash
# Builds the web target, serves it on 127.0.0.1 and drives headless Chromium over it
# (scripts/web/browser-test.js). Screenshots and the page's console go to
# build/web-test/ (or the folder given as the first argument).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
shots="${1:-$root/build/web-test}"
start=$(date +%s)
bash "$root/scripts/build.sh" web

port="${HOPLANE_WEB_PORT:-0}"
log="$(mktemp)"
python3 "$root/scripts/web/serve.py" "$root/build/web" "$port" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$log"' EXIT
url=""
for _ in $(seq 100); do
  url="$(grep -o 'http://127.0.0.1:[0-9]*/' "$log" || true)"
  [[ -n "$url" ]] && break
  sleep 0.1
done
[[ -n "$url" ]] || { echo "the web server did not start" >&2; cat "$log" >&2; exit 1; }

# The test stops the server midway to play offline from the service worker's cache.
HOPLANE_WEB_SERVER_PID="$server" NODE_PATH="$root/build/web-deps/node/node_modules" \
  node "$root/scripts/web/browser-test.js" "${url}index.html" "$shots"
echo "web test took $(( $(date +%s) - start )) s"
