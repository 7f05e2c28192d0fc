#!/usr/bin/env bash
# Whole-process render of 300 s of one module: quarnex-tool render-xm against openmpt123
# (a black-box reference). Each runs three times in turn; the medians of their CPU seconds
# (user + system) and their ratio are printed, and written for the summary when run by
# run-benchmarks (QUARNEX_BENCH_RESULTS).
set -euo pipefail
build=${1:-build}
tool="$build/tools/quarnex-tool/quarnex-tool"
module="${QUARNEX_TESTDATA:-../shared/testdata}/xm/heroes05.xm"
if ! command -v openmpt123 >/dev/null; then
  echo "openmpt123 not installed; skipping"
  exit 0
fi
if [ ! -f "$module" ]; then
  echo "no $module; skipping"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$module" "$work/m.xm"
for run in 1 2 3; do
  /usr/bin/time -a -o "$work/ours.time" -f "%U %S" "$tool" render-xm "$module" --seconds 300 -o "$work/ours.wav" >/dev/null
  /usr/bin/time -a -o "$work/reference.time" -f "%U %S" openmpt123 -q --render --output-type wav --no-float \
    --dither 0 --samplerate 44100 --end-time 300 --repeat -1 --force "$work/m.xm" >/dev/null 2>&1
done
python3 - "$work/ours.time" "$work/reference.time" "$(basename "$module")" "${QUARNEX_BENCH_RESULTS:-}" <<'PY'
import json, statistics, sys
def cpu(path):
    return statistics.median(sum(map(float, line.split())) for line in open(path) if line.strip())
ours, reference, name, results = cpu(sys.argv[1]), cpu(sys.argv[2]), sys.argv[3], sys.argv[4]
ratio = reference / max(ours, 1e-3)
print(f"{name}, 300 s, median CPU of 3 runs: render-xm {ours:.2f} s, openmpt123 {reference:.2f} s, "
      f"openmpt123 / render-xm = {ratio:.1f}x")
if results:
    entry = {"name": f"{name} 300 s", "ratio": ratio, "cpu_time": ours * 1000, "time_unit": "ms"}
    with open(f"{results}/xm_render_speed.json", "w") as out:
        json.dump({"benchmarks": [entry]}, out)
PY
