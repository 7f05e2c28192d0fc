#!/usr/bin/env bash
# Whole-process render of 300 s of one module: quarnex-tool render-xm against openmpt123
# (a black-box reference), user CPU seconds of each and their ratio.
set -euo pipefail
build=${1:-build}
tool="$build/tools/quarnex-tool/quarnex-tool"
module="${QUARNEX_TESTDATA:-../shared/testdata}/xm/heroes05.xm"
if ! command -v openmpt123 >/dev/null; then
  echo "openmpt123 not installed; skipping"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$module" "$work/m.xm"
/usr/bin/time -o "$work/ours.time" -f %U "$tool" render-xm "$module" --seconds 300 -o "$work/ours.wav" >/dev/null
/usr/bin/time -o "$work/reference.time" -f %U openmpt123 -q --render --output-type wav --no-float --dither 0 \
  --samplerate 44100 --end-time 300 --repeat -1 --force "$work/m.xm" >/dev/null 2>&1
ours=$(tail -1 "$work/ours.time")
reference=$(tail -1 "$work/reference.time")
ratio=$(python3 -c "import sys; print(f'{float(sys.argv[1]) / max(float(sys.argv[2]), 1e-3):.1f}')" "$reference" "$ours")
echo "$(basename "$module"), 300 s: render-xm $ours s user, openmpt123 $reference s user, openmpt123 / render-xm = ${ratio}x"
