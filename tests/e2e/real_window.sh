#!/usr/bin/env bash
# Runs the real magazine in an X server with real key and mouse events: leaves the intro,
# switches menus, opens an article, scrolls with the wheel, switches skin and quits with the
# quit button. Screenshots of the page are compared with the same pages drawn headless, and
# the sound captured through SDL's file-writing audio driver must not be silence.
set -euo pipefail
build=$1
work=$(mktemp -d)
app_pid=
xvfb_pid=
trap 'for pid in $app_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
"$build/app/quarnex" 2>"$work/quarnex.log" &
app_pid=$!

fail() { echo "real-window: $*" >&2; cat "$work/quarnex.log" >&2; exit 1; }
shot() { import -window root "$work/$1.png"; }
# The magazine samples keys and buttons once per frame, like a person's press they are held
# for a moment rather than sent down and up in one go.
press() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; }
click() { xdotool mousemove "$1" "$2"; sleep 0.1; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep "${3:-0.5}"; }

# Compares the page band of a screenshot with the headless rendering of that page; rainbow
# rules move with time, so a few per cent of the band may differ.
compare_page() {
  local name=$1; shift
  "$build/tools/quarnex-tool/quarnex-tool" page "$@" -o "$work/$name-ref.png"
  local differing
  convert "$work/$name.png" -crop 730x360+30+200 +repage "$work/$name-band.png"
  convert "$work/$name-ref.png" -crop 730x360+30+200 +repage "$work/$name-ref-band.png"
  differing=$(compare -metric AE -fuzz 2% "$work/$name-band.png" "$work/$name-ref-band.png" null: 2>&1 || true)
  echo "real-window: $name: $differing of 262800 page pixels differ"
  [ "${differing%.*}" -lt 8000 ] || fail "$name does not match the headless page ($differing pixels differ)"
}

sleep 4
kill -0 $app_pid 2>/dev/null || fail "the magazine did not start"
press Escape
sleep 6
shot reader-start
compare_page reader-start 11 --skin 1

click 79 74            # charts menu
click 79 99            # articles menu
click 200 90 3         # "> Letters To The Editor", behind the wipes
shot letters
compare_page letters 14 --skin 1

xdotool mousemove 400 400 click 5 click 5
sleep 0.5
press F2
sleep 0.5
shot letters-carbon
compare_page letters-carbon 14 --top 8 --skin 2

click 63 58 0          # quit, skin 2
for _ in $(seq 50); do kill -0 $app_pid 2>/dev/null || break; sleep 0.1; done
kill -0 $app_pid 2>/dev/null && fail "the quit button did not end the magazine"
status=0; wait $app_pid || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "exit status $status"

rms=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/audio.raw" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
echo "real-window: captured sound RMS amplitude $rms"
awk -v r="$rms" 'BEGIN { exit !(r > 0.001) }' || fail "the captured sound is silence"
echo "real-window: passed"
