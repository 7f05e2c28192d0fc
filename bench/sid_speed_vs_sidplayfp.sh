#!/usr/bin/env bash
# Whole-process render time of one PSID, 120 s of audio: quarnex-tool render-sid against
# sidplayfp (Debian, default engine). A render that fails, or writes no audio, ends the script
# with its message rather than being timed. With a results folder, also writes the ratio there
# for the summary.
# Usage: sid_speed_vs_sidplayfp.sh BUILD_DIR [RESULTS_DIR] [FILE.sid]
set -euo pipefail
build=${1:-build}
results=${2:-}
if ! command -v sidplayfp >/dev/null; then
  echo "sidplayfp not installed; skipping"
  exit 0
fi
tune=$(realpath "${3:-${QUARNEX_TESTDATA:-../shared/testdata}/sid/gt_dojo.sid}")
[ -f "$tune" ] || { echo "no tune at $tune" >&2; exit 1; }
tool=$(realpath "$build/tools/quarnex-tool/quarnex-tool")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# seconds_of OUTPUT.wav COMMAND...: the command's wall time; its output must be a WAV file.
seconds_of() {
  local output=$1 start end
  shift
  start=$(date +%s.%N)
  if ! "$@" >"$work/log" 2>&1; then
    echo "failed: $*" >&2
    tail -5 "$work/log" >&2
    exit 1
  fi
  end=$(date +%s.%N)
  [ "$(head -c 4 "$output" 2>/dev/null)" = RIFF ] || { echo "no WAV file from: $*" >&2; exit 1; }
  echo "$end - $start" | bc -l
}
ours=$(seconds_of "$work/ours.wav" "$tool" render-sid "$tune" --seconds 120 -o "$work/ours.wav")
theirs=$(cd "$work" && seconds_of "$work/theirs.wav" sidplayfp -q --delay=0 -t120 -w"$work/theirs.wav" "$tune")
ratio=$(echo "$theirs / $ours" | bc -l)
printf 'SID render of %s, 120 s of audio\n' "$(basename "$tune")"
printf '  quarnex-tool render-sid  %8.3f s  (%6.0fx real time)\n' "$ours" "$(echo "120 / $ours" | bc -l)"
printf '  sidplayfp                %8.3f s  (%6.0fx real time)\n' "$theirs" "$(echo "120 / $theirs" | bc -l)"
printf '  sidplayfp / quarnex      %8.1f\n' "$ratio"
if [ -n "$results" ]; then
  printf '{"benchmarks": [{"name": "sid_render_120s", "ratio": %.2f, "cpu_time": %.3f, "time_unit": "s"}]}\n' \
    "$ratio" "$ours" >"$results/sid_speed_vs_sidplayfp.json"
fi
