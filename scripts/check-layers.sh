#!/usr/bin/env bash
# Fails on an include that points up the folder order of engine/ or game/ (the order
# and the allowlist: scripts/check-layers.py, scripts/layers-allowlist.txt).
set -euo pipefail
exec python3 "$(dirname "${BASH_SOURCE[0]}")/check-layers.py" "$@"
