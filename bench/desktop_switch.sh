#!/usr/bin/env bash
# The real magazine on an 800 x 600 X server with a window manager, its sound on SDL's dummy
# audio driver: 21 intro tune switches in a row with F1..F12, then in the reader 21 module
# switches with the module buttons, and the longest time between two presented frames while
# they happen (a frame is 16.7 ms; a switch
# that waits for the system shows as a longer gap), beside the longest gap over as long a
# time without switches. With a results folder, also writes the figures there for the summary.
# Usage: desktop_switch.sh BUILD_DIR [RESULTS_DIR]
set -euo pipefail
build=${1:-build}
results=${2:-}
source "$(dirname "$0")/desktop_lib.bash"
have_programs Xvfb openbox xdotool python3 || exit 0
work=$(mktemp -d)
trap 'stop_desktop; rm -rf "$work"' EXIT
start_desktop 800x600
start_magazine

now() { python3 -c 'import time; print(time.monotonic_ns())'; }
# The longest gap in ms between presents from FROM to TO (monotonic ns).
longest_gap() {
  python3 - "$work/presents.log" "$1" "$2" <<'PY'
import sys
times = [int(line) for line in open(sys.argv[1]) if line.strip()]
start, end = int(sys.argv[2]), int(sys.argv[3])
inside = [t for t in times if start <= t <= end]
print(f"{max(b - a for a, b in zip(inside, inside[1:])) / 1e6:.1f}" if len(inside) > 1 else "0")
PY
}

sleep 4
tunes_start=$(now)
for i in $(seq 0 20); do
  xdotool keydown "F$((i % 12 + 1))" sleep 0.1 keyup "F$((i % 12 + 1))"
  sleep 0.3
done
tunes_end=$(now)
tunes=$(longest_gap "$tunes_start" "$tunes_end")
press_escape
sleep 5

# The module buttons of skin 1, modules 2, 3, 4, 1 in turn.
buttons=("101 141" "693 141" "757 141" "37 141")
quiet_start=$(now)
sleep 10
quiet_end=$(now)
switch_start=$(now)
for i in $(seq 0 20); do
  read -r x y <<<"${buttons[$((i % 4))]}"
  xdotool mousemove "$x" "$y" sleep 0.05 mousedown 1 sleep 0.1 mouseup 1
  sleep 0.3
done
switch_end=$(now)
quiet=$(longest_gap "$quiet_start" "$quiet_end")
switching=$(longest_gap "$switch_start" "$switch_end")
press_escape
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
app_pid=

echo "longest gap between presents: $tunes ms over 21 tune switches, $switching ms over 21 module switches," \
  "$quiet ms without switches"
if [ -n "$results" ]; then
  cat >"$results/desktop_switch.json" <<JSON
{"benchmarks": [
  {"name": "tune_switch_longest_gap", "cpu_time": $tunes, "time_unit": "ms"},
  {"name": "switch_longest_gap", "cpu_time": $switching, "time_unit": "ms"},
  {"name": "quiet_longest_gap", "cpu_time": $quiet, "time_unit": "ms"}
]}
JSON
fi
