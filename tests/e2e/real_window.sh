#!/usr/bin/env bash
# Runs the real magazine in X servers with real key and mouse events.
#  1. 800 x 600, Escape held from before the start: the screen stays black until it is let go.
#     Then: leaves the intro, switches menus, opens an article, scrolls with the wheel, the
#     keypad's navigation keys and a Page Down tapped quicker than a frame, switches skin,
#     counts the frames presented per second, and quits with the quit button. Pages are
#     compared with the same pages drawn headless; the sound captured through SDL's
#     file-writing audio driver must not be silence, and is silence with --volume=0 and after
#     the mute key M.
#  2. Screens of 1024 x 768, 1920 x 1080 and 2560 x 1440 under a window manager: the reader is
#     compared with the headless frame scaled by the magazine's own rule; at 1920 x 1080
#     Alt+Enter goes to a window and back, and the window's close button ends the magazine;
#     covered whole by another window, full screen and as a window, it presents nothing, and
#     presents again at once when uncovered.
#  3. No sound device: the magazine starts, shows the error box once and runs on behind it, and
#     quits; the box ends with the magazine, also when the magazine is killed; a device that
#     comes later plays the tune without a restart.
set -euo pipefail
build=$1
tool="$build/tools/quarnex-tool/quarnex-tool"
work=$(mktemp -d)
app_pid=
cover_pid=
xvfb_pid=
wm_pid=
trap 'for pid in $app_pid $cover_pid $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT

fail() { echo "real-window: $*" >&2; [ -n "${log:-}" ] && cat "$log" >&2; exit 1; }
note() { echo "real-window: $*"; }

# start_x WIDTHxHEIGHT [wm]: an X server of that size, with a window manager if asked.
start_x() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -br -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
  if [ "${2:-}" = wm ]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    sleep 1
  fi
}

stop_x() {
  for pid in $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  wm_pid=
  xvfb_pid=
}

# start_app NAME [OPTION...]: the magazine, its stderr in $work/NAME.log, its presents logged.
start_app() {
  local name=$1; shift
  log="$work/$name.log"
  : >"$work/presents.log"
  LD_PRELOAD="$build/tests/e2e/libpresent_log.so" QUARNEX_PRESENT_LOG="$work/presents.log" \
    "$build/app/quarnex" "$@" 2>"$log" &
  app_pid=$!
}

# Waits for the magazine to end by itself and checks its exit status is 0.
expect_exit() {
  for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "$1 did not end the magazine"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
}

shot() { import -window root "$work/$1.png"; }
# The magazine samples keys and buttons once per frame; like a person's press they are held
# for a moment rather than sent down and up in one go. One xdotool does both: the X server
# lets go of what a client held when the client goes.
press() { xdotool keydown "$1" sleep 0.15 keyup "$1"; }
click() { xdotool mousemove "$1" "$2" sleep 0.1 mousedown 1 sleep 0.15 mouseup 1; sleep "${3:-0.5}"; }
is_black() { [ "$(convert "$1" -format '%[max]' info:)" = 0 ]; }

# band_matches NAME SHOT REFERENCE GEOMETRY: whether the page bands of both pictures match;
# rainbow rules move with time, so a few per cent of the band may differ.
band_matches() {
  local name=$1 geometry=$4
  convert "$2" -crop "$geometry" +repage "$work/$name-band.png"
  convert "$3" -crop "$geometry" +repage "$work/$name-ref-band.png"
  local differing total
  differing=$(compare -metric AE -fuzz 3% "$work/$name-band.png" "$work/$name-ref-band.png" null: 2>&1 || true)
  total=$(convert "$work/$name-band.png" -format '%w %h\n' info: | awk '{print $1 * $2}')
  note "$name: $(awk -v d="$differing" 'BEGIN { printf "%d", d }') of $total page pixels differ"
  awk -v d="$differing" -v t="$total" 'BEGIN { exit !(d * 100 < t * 4) }'
}

compare_band() { band_matches "$@" || fail "$1 does not match the headless page"; }

# page_reference NAME SIZE [page options]: the headless page scaled to the screen by the sharp
# rule; prints where its page band lands.
page_reference() {
  local name=$1 size=$2; shift 2
  "$tool" page "$@" -o "$work/$name-frame.png"
  "$build/tests/e2e/scale_png" "$work/$name-frame.png" "${size%x*}" "${size#*x}" sharp "$work/$name-ref.png" \
    30 200 730 360
}

# compare_page NAME ARTICLE [page options]: a screenshot of the 800 x 600 screen against the page.
compare_page() {
  local name=$1; shift
  page_reference "$name" 800x600 "$@" >/dev/null
  compare_band "$name" "$work/$name.png" "$work/$name-ref.png" 730x360+30+200
}

# compare_scaled NAME SIZE ARTICLE [page options]: a full-screen screenshot against the page.
compare_scaled() {
  local name=$1 size=$2; shift 2
  local geometry
  geometry=$(page_reference "$name" "$size" "$@")
  compare_band "$name" "$work/$name.png" "$work/$name-ref.png" "$geometry"
}

# enter_reader NAME SIZE: leaves the intro with the left button on the page's middle (a click
# there does nothing in the reader), again if the intro was not yet listening, and leaves a
# screenshot of the first reader page as NAME.
enter_reader() {
  local name=$1 size=$2 geometry
  geometry=$(page_reference "$name" "$size" 11 --skin 1)
  for _ in 1 2 3 4; do
    xdotool mousemove $((${size%x*} / 2)) $((${size#*x} / 2)) sleep 0.1 mousedown 1 sleep 0.3 mouseup 1
    sleep 5
    shot "$name"
    band_matches "$name" "$work/$name.png" "$work/$name-ref.png" "$geometry" && return 0
  done
  fail "$name: the reader did not come"
}

presents_per_second() {
  local before after
  before=$(wc -l <"$work/presents.log")
  sleep "$1"
  after=$(wc -l <"$work/presents.log")
  echo "scale=1; ($after - $before) / $1" | bc
}

# check_covering NAME: covers the whole screen with a window of another program for two
# seconds: the magazine must present nothing then, and 60 frames a second from the moment the
# cover goes.
check_covering() {
  "$build/tests/e2e/cover_screen" >"$work/cover.out" &
  cover_pid=$!
  for _ in $(seq 50); do grep -q covering "$work/cover.out" && break; sleep 0.1; done
  grep -q covering "$work/cover.out" || fail "$1: the covering window did not show"
  sleep 0.2
  local covered first shown
  covered=$(presents_per_second 2)
  kill "$cover_pid"
  wait "$cover_pid" 2>/dev/null || true
  cover_pid=
  first=$(presents_per_second 0.25)
  shown=$(presents_per_second 2)
  note "$1: $covered presents per second while covered, $first in the first quarter second uncovered, then $shown"
  awk -v c="$covered" 'BEGIN { exit !(c == 0) }' || fail "$1: $covered presents per second while covered"
  awk -v f="$first" -v s="$shown" 'BEGIN { exit !(f >= 20 && s >= 50) }' ||
    fail "$1: uncovered, $first then $shown presents per second"
}

# ---- 1. 800 x 600: Escape held at start, the reader's keys and mouse, frame rate, sound ----
start_x 800x600
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
xdotool keydown Escape sleep 5 keyup Escape &
holder=$!
sleep 0.5
start_app main
sleep 3
kill -0 "$app_pid" 2>/dev/null || fail "the magazine did not start"
shot held
is_black "$work/held.png" || fail "the screen is not black while Escape is held from before the start"
wait "$holder"
sleep 3
shot intro
is_black "$work/intro.png" && fail "the intro did not start when Escape was let go"
note "Escape held at start: black until let go"
enter_reader reader-start 800x600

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

# The keypad's navigation keys with NumLock off: Page Down, End and Home.
press KP_Next
sleep 0.5
shot keypad-page-down
compare_page keypad-page-down 14 --top 41 --skin 2
press KP_End
sleep 0.5
shot keypad-end
compare_page keypad-end 14 --top 100000 --skin 2
press KP_Home
sleep 0.5
shot keypad-home
compare_page keypad-home 14 --top 0 --skin 2
# A tap shorter than a frame, down and up in one go, pages all the same.
xdotool key Next
sleep 0.5
shot tap-page-down
compare_page tap-page-down 14 --top 33 --skin 2

fps=$(presents_per_second 5)
note "reader at 800 x 600: $fps frames presented per second"
awk -v f="$fps" 'BEGIN { exit !(f <= 62) }' || fail "the reader presents $fps frames per second, faster than 60"

click 63 58 0          # quit, skin 2
expect_exit "the quit button"
rms=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/audio.raw" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
note "captured sound RMS amplitude $rms"
awk -v r="$rms" 'BEGIN { exit !(r > 0.001) }' || fail "the captured sound is silence"

# The volume and the mute key reach what the sound device is given.
# peak FILE TRIM...: the largest sample of the part of FILE that sox's trim takes.
peak() {
  local file=$1; shift
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$file" -n trim "$@" stat 2>&1 | awk '/Maximum amplitude/ {print $3}'
}
SDL_DISKAUDIOFILE="$work/quiet.raw" start_app quiet --skip-intro --volume=0
sleep 4
press Escape
expect_exit "Escape at volume 0"
quiet=$(peak "$work/quiet.raw" 0)
[ "$quiet" = 0.000000 ] || fail "--volume=0 is not silent: peak $quiet"
SDL_DISKAUDIOFILE="$work/muted.raw" start_app muted --skip-intro
sleep 4
press m
sleep 3
press Escape
expect_exit "Escape after muting"
loud=$(peak "$work/muted.raw" 2 1)
muted=$(peak "$work/muted.raw" -1.5 1)
note "volume 0: peak $quiet; before M: peak $loud, after M: peak $muted"
awk -v l="$loud" -v m="$muted" 'BEGIN { exit !(l > 0.01 && m == 0) }' || fail "M does not mute the sound"
stop_x

# ---- 2. Larger screens: sharp scaling; Alt+Enter both ways and the close button -------------
for size in 1024x768 1920x1080 2560x1440; do
  start_x "$size" wm
  start_app "screen-$size"
  sleep 3
  enter_reader "screen-$size" "$size"
  if [ "$size" != 1920x1080 ]; then
    press Escape
    expect_exit "Escape in the reader"
    stop_x
    continue
  fi
  check_covering "full screen $size"
  xdotool key alt+Return
  sleep 2
  shot window
  check_covering "a window on $size"
  # The taskbar finds the desktop entry by the window's class; the title names the program
  # before the greeting.
  class=$(sed -n 's/^StartupWMClass=//p' packaging/org.quarnex.Quarnex.desktop)
  [ -n "$class" ] || fail "the desktop entry names no window class"
  window=$(xdotool search --class "^$class\$" | head -1)
  [ -n "$window" ] || fail "no window of the desktop entry's class $class"
  title=$(xprop -id "$window" _NET_WM_NAME)
  [ "$title" = '_NET_WM_NAME(UTF8_STRING) = "QUARNEX — CODED BY BRISKEL :-)"' ] || fail "the window's title is $title"
  read -r x y width height < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF}
         END {print x, y, w, h}')
  [ "$width" = 800 ] && [ "$height" = 600 ] || fail "Alt+Enter gave a window of ${width}x$height, not 800x600"
  convert "$work/window.png" -crop "800x600+$x+$y" +repage "$work/window-frame.png"
  "$tool" page 11 --skin 1 -o "$work/window-ref.png"
  compare_band window "$work/window-frame.png" "$work/window-ref.png" 730x360+30+200
  is_black "$work/window.png" && fail "the window shows nothing"
  xdotool key alt+Return
  sleep 2
  shot full-again
  compare_scaled full-again "$size" 11 --skin 1
  xdotool key alt+Return
  sleep 2
  xdotool key alt+F4     # the window manager's close, as the title bar's close button
  expect_exit "closing the window"
  stop_x
done

# ---- 3. No sound device -------------------------------------------------------------------
start_x 800x600 wm
export SDL_AUDIODRIVER=quarnex-no-such-driver
start_app no-sound
# The box's window, by its title "Error".
error_box() { xwininfo -root -tree | awk '$2 == "\"Error\":" && !found {found = $1} END {print found}'; }
wait_for_box() {
  box=
  for _ in $(seq 100); do box=$(error_box); [ -n "$box" ] && break; sleep 0.1; done
  [ -n "$box" ] || fail "no error box for the missing sound device"
}
# The box's process, and the helper SDL forks for it.
box_processes() { pgrep -f -- '--quarnex-error-box-process' || true; }
wait_for_box
sleep 0.5
shot error-box
# The magazine goes on behind the box.
fps=$(presents_per_second 2)
note "with the error box up: $fps frames presented per second"
awk -v f="$fps" 'BEGIN { exit !(f >= 20) }' || fail "the magazine stands still behind the error box ($fps frames a second)"
xdotool windowactivate "$box" 2>/dev/null || true
xdotool key Return
sleep 2
press F2
sleep 1
press F5
sleep 2
[ -z "$(error_box)" ] || fail "a second error box in one run"
enter_reader no-sound-reader 800x600
press Escape
expect_exit "Escape in the reader without sound"
grep -q "^quarnex: no sound for the intro tunes: no audio driver (SDL_AUDIODRIVER=quarnex-no-such-driver): " "$log" ||
  fail "no line naming the missing driver"
[ "$(grep -c "^quarnex: no sound for the reader's music: " "$log")" -eq 1 ] || fail "not one line for the music"
[ "$(wc -l <"$log")" -eq 2 ] || fail "more than one line a stream: $(cat "$log")"
note "no sound device: $(grep -c '^quarnex: no sound' "$log") lines on stderr, one error box"

# The box goes with the magazine, however the magazine ends: by its own end with the box up,
# and killed.
start_app box-at-end
wait_for_box
magazine=$(xdotool search --class '^quarnex$' | head -1)
xdotool windowactivate "$magazine" 2>/dev/null || true
for _ in 1 2 3 4; do
  press Escape
  sleep 3
  kill -0 "$app_pid" 2>/dev/null || break
done
expect_exit "Escape with the error box up"
sleep 1
[ -z "$(error_box)" ] || fail "the error box stayed after the magazine ended"
[ -z "$(box_processes)" ] || fail "the error box's process stayed after the magazine ended"
start_app box-killed
wait_for_box
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
for _ in $(seq 30); do [ -z "$(error_box)" ] && break; sleep 0.1; done
[ -z "$(error_box)" ] || fail "the error box stayed after the magazine was killed"
[ -z "$(box_processes)" ] || fail "the error box's process stayed after the magazine was killed"
note "the error box ends with the magazine"

# A device that is missing at the start and comes later: SDL's file-writing driver cannot open
# its file in a folder that is not there yet. The intro tune plays once the folder exists.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/later/sound.raw" start_app device-later
wait_for_box
mkdir "$work/later"
sleep 4
[ -s "$work/later/sound.raw" ] || fail "the sound did not come back when the device did"
rms=$(sox -t raw -r 44100 -e signed -b 16 -c 1 "$work/later/sound.raw" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
note "a device that came later: RMS amplitude $rms"
awk -v r="$rms" 'BEGIN { exit !(r > 0.001) }' || fail "the device that came later plays silence"
grep -q "^quarnex: sound for the intro tunes is back$" "$log" || fail "no line for the sound coming back"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
stop_x
note "passed"
