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
source "$(dirname "$0")/desktop_lib.bash"
have_programs Xvfb openbox xdotool python3 || exit 0
work=$(mktemp -d)
trap 'stop_desktop; rm -rf "$work"' EXIT

# run SIZE RENDER-DRIVER: prints "CPU-PERCENT RSS-MB THREADS FIRST-FRAME-MS FPS".
run() {
  local size=$1 driver=$2
  start_desktop "$size"
  start_magazine ${driver:+SDL_RENDER_DRIVER=$driver}
  sleep 4
  press_escape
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
  stop_desktop
  awk -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v rss="$rss" -v threads="$threads" \
    -v first="$(( (first - start) / 1000 ))" -v p="$((p1 - p0))" \
    'BEGIN { printf "%.1f %s %s %.1f %.1f\n", t * 100 / hz / s, rss, threads, first / 1000, p / s }'
}

json=
for size in 800x600 1920x1080 3840x2160; do
  for path in picked:"" opengl:opengl software:software; do
    name=${path%%:*}
    read -r cpu rss threads first fps < <(run "$size" "${path#*:}")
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
