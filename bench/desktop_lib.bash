# Shared by the desktop benchmarks (sourced, not run): the programs they need, an X server
# with a window manager, and the magazine started in it with its presents logged.
# The caller sets build and work; app_pid, wm_pid and xvfb_pid are this file's.

# Returns 1, saying so, when a program the benchmark needs is missing.
have_programs() {
  local program
  for program in "$@"; do
    if ! command -v "$program" >/dev/null; then
      echo "$program not installed; skipping"
      return 1
    fi
  done
}

app_pid=
wm_pid=
xvfb_pid=

# Ends the magazine, the window manager and the X server, whichever run.
stop_desktop() {
  local pid
  for pid in $app_pid $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  app_pid= wm_pid= xvfb_pid=
}

# start_desktop WIDTHxHEIGHT: an X server of that size with openbox; DISPLAY names it.
start_desktop() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -br -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  sleep 1
}

# start_magazine [VARIABLE=VALUE...]: the magazine with those variables and SDL's dummy audio,
# each present logged in $work/presents.log and its start time (on the log's clock, taken by
# the process that becomes the magazine) in $work/start.
start_magazine() {
  : >"$work/presents.log"
  env SDL_AUDIODRIVER=dummy "$@" LD_PRELOAD="$build/tests/e2e/libpresent_log.so" \
    QUARNEX_PRESENT_LOG="$work/presents.log" python3 -c '
import os, sys, time
open(sys.argv[1], "w").write(str(time.monotonic_ns()))
os.execv(sys.argv[2], sys.argv[2:])' "$work/start" "$build/app/quarnex" 2>"$work/quarnex.log" &
  app_pid=$!
}

# Escape, held for a moment as a person presses it.
press_escape() { xdotool keydown Escape sleep 0.15 keyup Escape; }
