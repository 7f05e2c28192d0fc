#!/usr/bin/env bash
# Renders every module of ../shared/testdata/xm with quarnex-tool render-xm and with
# openmpt123 (a black-box reference) for 60 s, and prints the correlation of their
# loudness envelopes (RMS per 50 ms window, leading silence cut; target >= 0.9 each) and of
# their left/right balance per window (near 1 when the stereo is the right way round).
# Then renders our own four modules (assets/modules) for 180 s with both, and compares
# loudness envelopes and the dominant pitch class of each 500 ms window. Target: >= 0.95
# each. libxmp's player (xmp) must load and play them without a word of complaint.
# Last, the note density of our four modules.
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

# The pitch comparison needs numpy; prefer the system interpreter, which has Debian's.
numpy_python=python3
python3 -c 'import numpy' 2>/dev/null || numpy_python=/usr/bin/python3
echo
printf '%-12s %9s %9s %11s %9s %8s %s\n' module envelope loudness pitch-agree profile windows xmp
for module in assets/modules/module*.xm; do
  name=$(basename "$module")
  cp "$module" "$work/$name"
  "$tool" render-xm "$module" --seconds 180 -o "$work/$name.ours.wav"
  openmpt123 -q --render --output-type wav --no-float --dither 0 --samplerate 44100 \
    --end-time 180 --force "$work/$name" >/dev/null 2>&1
  read -r r ratio _ _ < <(python3 "$here/xm_envelope.py" "$work/$name.ours.wav" "$work/$name.wav")
  read -r agree profile n _ < <("$numpy_python" "$here/xm_pitch.py" "$work/$name.ours.wav" "$work/$name.wav")
  xmp_result="not installed"
  if command -v xmp >/dev/null; then
    if timeout 120 xmp -q -t 180 -d wav -o "$work/$name.xmp.wav" "$module" >"$work/xmp.out" 2>&1 \
        && ! grep -q '[^[:space:]]' "$work/xmp.out" && [ -s "$work/$name.xmp.wav" ]; then
      xmp_result=plays
    else
      xmp_result="FAILED: $(head -c 200 "$work/xmp.out")"
    fi
  fi
  printf '%-12s %9s %9s %11s %9s %8s %s\n' "$name" "$r" "$ratio" "$agree" "$profile" "$n" "$xmp_result"
done

# Note density over each module's first pass (scene modules run 14-39 notes a second).
echo
python3 "$here/xm_density.py" assets/modules/module*.xm
