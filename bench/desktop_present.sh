#!/usr/bin/env bash
# The real magazine full screen in the reader on X servers of 800 x 600, 1920 x 1080 and
# 3840 x 2160 under a window manager, in each present path: the one it picks by itself (the
# window surface where OpenGL is a software rasteriser, as in Xvfb), SDL's OpenGL renderer
# and SDL's software renderer (both asked for with SDL_RENDER_DRIVER). For each: CPU use over
# SECONDS (default 10), resident memory, threads, and the time from the start of the process
# to its first present. With a results folder, also writes the figures there for the summary.
# Usage: desktop_present.sh BUILD_DIR [RESULTS_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
results=${2:-}
seconds=${3:-10}
for program in Xvfb openbox xdotool python3; do
  if ! command -v "$program" >/dev/null; then
    echo "$program not installed; skipping"
    exit 0
  fi
done
work=$(mktemp -d)
app_pid=
wm_pid=
xvfb_pid=
cleanup() {
  for pid in $app_pid $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  app_pid= wm_pid= xvfb_pid=
}
trap 'cleanup; rm -rf "$work"' EXIT

# run SIZE PATH-NAME RENDER-DRIVER: prints "CPU-PERCENT RSS-MB THREADS FIRST-FRAME-MS FPS".
run() {
  local size=$1 driver=$3
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -br -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  sleep 1
  : >"$work/presents.log"
  # The start time on the present log's clock, taken by the process that becomes the magazine.
  env SDL_AUDIODRIVER=dummy ${driver:+SDL_RENDER_DRIVER=$driver} LD_PRELOAD="$build/tests/e2e/libpresent_log.so" \
    QUARNEX_PRESENT_LOG="$work/presents.log" python3 -c '
import os, sys, time
open(sys.argv[1], "w").write(str(time.monotonic_ns()))
os.execv(sys.argv[2], sys.argv[2:])' "$work/start" "$build/app/quarnex" 2>"$work/quarnex.log" &
  app_pid=$!
  sleep 4
  xdotool keydown Escape sleep 0.15 keyup Escape
  sleep 5
  local first start t0 t1 p0 p1
  first=$(head -1 "$work/presents.log")
  start=$(cat "$work/start")
  t0=$(awk '{print $14 + $15}' "/proc/$app_pid/stat"); p0=$(wc -l <"$work/presents.log")
  sleep "$seconds"
  t1=$(awk '{print $14 + $15}' "/proc/$app_pid/stat"); p1=$(wc -l <"$work/presents.log")
  local rss threads
  rss=$(awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$app_pid/status")
  threads=$(awk '/^Threads:/ {print $2}' "/proc/$app_pid/status")
  cleanup
  awk -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v rss="$rss" -v threads="$threads" \
    -v first="$(( (first - start) / 1000 ))" -v p="$((p1 - p0))" \
    'BEGIN { printf "%.1f %s %s %.1f %.1f\n", t * 100 / hz / s, rss, threads, first / 1000, p / s }'
}

json=
for size in 800x600 1920x1080 3840x2160; do
  for path in picked:"" opengl:opengl software:software; do
    name=${path%%:*}
    read -r cpu rss threads first fps < <(run "$size" "$name" "${path#*:}")
    printf 'reader full screen %-9s %-8s %6.1f%% of a core  %6.1f MB  %3s threads  first frame %6.1f ms  %5.1f fps\n' \
      "$size" "$name" "$cpu" "$rss" "$threads" "$first" "$fps"
    key="${name}_${size}"
    json+="  {\"name\": \"cpu_$key\", \"cpu_time\": $cpu, \"time_unit\": \"ms\"},"$'\n'
    json+="  {\"name\": \"rss_$key\", \"cpu_time\": $rss, \"time_unit\": \"ms\"},"$'\n'
    json+="  {\"name\": \"first_frame_$key\", \"cpu_time\": $first, \"time_unit\": \"ms\"},"$'\n'
  done
done
if [ -n "$results" ]; then
  printf '{"benchmarks": [\n%s  {"name": "end", "cpu_time": 0, "time_unit": "ms"}\n]}\n' "$json" >"$results/desktop_present.json"
fi
