#!/usr/bin/env bash
# The real magazine on a desktop: frames presented per second and the process's CPU use over
# one minute in the reader, shown and then minimised, on an 800 x 600 X server with a window
# manager. With a results folder, also writes the figures there for the summary.
set -euo pipefail
build=${1:-build}
results=${2:-}
source "$(dirname "$0")/desktop_lib.bash"
have_programs Xvfb openbox xdotool python3 || exit 0
work=$(mktemp -d)
trap 'stop_desktop; rm -rf "$work"' EXIT
start_desktop 800x600
start_magazine
sleep 4
press_escape
sleep 6

ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
presents() { wc -l <"$work/presents.log"; }
# measure SECONDS: "CPU-PERCENT FRAMES-PER-SECOND" over that many seconds.
measure() {
  local t0 p0 t1 p1
  t0=$(ticks); p0=$(presents)
  sleep "$1"
  t1=$(ticks); p1=$(presents)
  awk -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v s="$1" 'BEGIN { printf "%.2f\n", t * 100 / hz / s }'
  awk -v p="$((p1 - p0))" -v s="$1" 'BEGIN { printf "%.2f\n", p / s }'
}

read -r -d '' shown_cpu shown_fps < <(measure 60) || true
window=$(xdotool search --class quarnex | head -1)
xdotool windowminimize "$window"
sleep 2
read -r -d '' hidden_cpu hidden_fps < <(measure 60) || true
xdotool windowactivate "$window" 2>/dev/null || xdotool windowmap "$window"
sleep 2
back_fps=$(measure 3 | tail -1)
press_escape
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
app_pid=

echo "reader shown, 800 x 600: ${shown_cpu}% of a core, $shown_fps frames per second"
echo "reader minimised: ${hidden_cpu}% of a core, $hidden_fps frames per second; shown again: $back_fps frames per second"
if [ -n "$results" ]; then
  off=$(awk -v f="$shown_fps" 'BEGIN { d = f - 60; printf "%.2f", d < 0 ? -d : d }')
  cat >"$results/desktop.json" <<JSON
{"benchmarks": [
  {"name": "reader_shown_cpu", "cpu_time": $shown_cpu, "time_unit": "ms"},
  {"name": "reader_minimised_cpu", "cpu_time": $hidden_cpu, "time_unit": "ms"},
  {"name": "reader_fps_off_60", "cpu_time": $off, "time_unit": "ms"}
]}
JSON
fi
