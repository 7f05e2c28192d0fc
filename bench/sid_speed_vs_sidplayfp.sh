#!/usr/bin/env bash
# Whole-process render time of one PSID, 120 s of audio: quarnex-tool render-sid against
# sidplayfp (Debian, default engine). Usage: sid_speed_vs_sidplayfp.sh BUILD_DIR [FILE.sid]
set -euo pipefail
build=${1:-build}
tune=$(realpath "${2:-${QUARNEX_TESTDATA:-../shared/testdata}/sid/gt_dojo.sid}")
tool=$(realpath "$build/tools/quarnex-tool/quarnex-tool")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds_of() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
ours=$(seconds_of "$tool" render-sid "$tune" --seconds 120 -o "$work/ours.wav")
theirs=$(cd "$work" && seconds_of sidplayfp -q --delay=0 -t120 -w"$work/theirs.wav" "$tune")
printf 'SID render of %s, 120 s of audio\n' "$(basename "$tune")"
printf '  quarnex-tool render-sid  %8.3f s  (%6.0fx real time)\n' "$ours" "$(echo "120 / $ours" | bc -l)"
printf '  sidplayfp                %8.3f s  (%6.0fx real time)\n' "$theirs" "$(echo "120 / $theirs" | bc -l)"
printf '  sidplayfp / quarnex      %8.1f\n' "$(echo "$theirs / $ours" | bc -l)"
