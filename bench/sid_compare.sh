#!/usr/bin/env bash
# Loudness and pitch agreement of our SID player with sidplayfp on the real test tunes.
set -euo pipefail
/usr/bin/python3 "$(dirname "$0")/sid_compare.py" "${1:-build}" "${QUARNEX_TESTDATA:-../shared/testdata}/sid" 20
