#!/usr/bin/env bash
# The real magazine on a desktop: frames presented per second and the process's CPU use over
# one minute in the reader, shown and then minimised, on an 800 x 600 X server with a window
# manager. With a results folder, also writes the figures there for the summary.
set -euo pipefail
build=${1:-build}
results=${2:-}
for program in Xvfb openbox xdotool; do
  if ! command -v "$program" >/dev/null; then
    echo "$program not installed; skipping"
    exit 0
  fi
done
work=$(mktemp -d)
app_pid=
wm_pid=
xvfb_pid=
trap 'for pid in $app_pid $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 800x600x24 -br -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
sleep 1

: >"$work/presents.log"
SDL_AUDIODRIVER=dummy LD_PRELOAD="$build/tests/e2e/libpresent_log.so" QUARNEX_PRESENT_LOG="$work/presents.log" \
  "$build/app/quarnex" 2>"$work/quarnex.log" &
app_pid=$!
sleep 4
xdotool keydown Escape sleep 0.15 keyup Escape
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
window=$(xdotool search --name 'CODED BY BRISKEL' | head -1)
xdotool windowminimize "$window"
sleep 2
read -r -d '' hidden_cpu hidden_fps < <(measure 60) || true
xdotool windowactivate "$window" 2>/dev/null || xdotool windowmap "$window"
sleep 2
back_fps=$(measure 3 | tail -1)
xdotool keydown Escape sleep 0.15 keyup Escape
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
