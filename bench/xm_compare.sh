#!/usr/bin/env bash
# Renders every module of ../shared/testdata/xm with quarnex-tool render-xm and with
# openmpt123 (a black-box reference) for 60 s, and prints the correlation of their
# loudness envelopes (RMS per 50 ms window, leading silence cut; target >= 0.9 each) and of
# their left/right balance per window (near 1 when the stereo is the right way round).
set -euo pipefail
build=${1:-build}
tool="$build/tools/quarnex-tool/quarnex-tool"
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v openmpt123 >/dev/null; then
  echo "openmpt123 not installed; skipping the comparison"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-28s %11s %10s %8s %9s %8s\n' module correlation loudness windows shift-ms balance
for module in "${QUARNEX_TESTDATA:-../shared/testdata}"/xm/*.xm; do
  name=$(basename "$module")
  cp "$module" "$work/$name"
  "$tool" render-xm "$module" --seconds 60 -o "$work/$name.ours.wav"
  openmpt123 -q --render --output-type wav --no-float --dither 0 --samplerate 44100 \
    --end-time 60 --force "$work/$name" >/dev/null 2>&1
  read -r r ratio n shift balance < <(python3 "$here/xm_envelope.py" "$work/$name.ours.wav" "$work/$name.wav")
  printf '%-28s %11s %10s %8s %9s %8s\n' "$name" "$r" "$ratio" "$n" "$shift" "$balance"
done
