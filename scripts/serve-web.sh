#!/usr/bin/env bash
# Builds the web target and serves it on http://127.0.0.1:8080/ (or the port given)
# until Ctrl-C. Open the address in a browser; a phone's browser reaches it only
# through its own port forwarding to this machine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh" web
exec python3 "$root/scripts/web/serve.py" "$root/build/web" "${1:-8080}"
