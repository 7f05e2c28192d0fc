#!/usr/bin/env bash
# Our twelve intro tunes against sidplayfp, by 12-bin chroma per frame (see the .py).
set -euo pipefail
/usr/bin/python3 "$(dirname "$0")/sid_tunes_chroma.py" "${1:-build}" 60
