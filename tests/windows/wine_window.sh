#!/usr/bin/env bash
# Runs quarnex.exe under Wine in an X server with real key and mouse events: command line,
# intro, reader, menus, an article, the wheel, the other skin, Alt+Enter there and back, and
# the quit button. Screenshots of the page are compared with the Linux build's headless pages,
# and the sound Wine plays (into a file, through ALSA) must not be silence.
# Usage: wine_window.sh LINUX_BUILD WINDOWS_BUILD   (exit 77: Wine missing, skipped)
set -euo pipefail
linux_build=$1
windows_build=$2
source "$(dirname "$0")/wine.sh"
exe=$windows_build/app/quarnex.exe
tool=$linux_build/tools/quarnex-tool/quarnex-tool
work=$(mktemp -d)
app_pid=
xvfb_pid=
trap 'for pid in $app_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done; "$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT
# On failure the screenshots stay in the Windows build folder to be looked at.
fail() {
  echo "wine-window: $*" >&2
  grep -v '^ALSA lib' "$work/quarnex.log" >&2 2>/dev/null || true
  mkdir -p "$windows_build/wine-window-failed" && cp "$work"/*.png "$windows_build/wine-window-failed/" 2>/dev/null || true
  exit 1
}

# The command line of a desktop program, as on Linux.
version=$(sed -n 's/^project(quarnex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(wine_run "$exe" --version | tr -d '\r')" = "quarnex $version" ] || fail "--version does not say quarnex $version"
wine_run "$exe" --help | grep -q -- '--scale=MODE' || fail "--help does not list the options"
status=0; wine_run "$exe" --scale=blurry >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unknown scale gave status $status, not 2"

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
# Wine's desktop process of an earlier run without a display would keep this one off screen.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w

# Wine's sound goes to ALSA's default device, here a file.
export HOME=$work
cat >"$work/.asoundrc" <<ALSA
pcm.!default { type file; slave.pcm "null"; file "$work/audio.raw"; format "raw" }
ALSA

"$wine" "$exe" 2>"$work/quarnex.log" &
app_pid=$!

shot() { import -window root "$work/$1.png"; }
press() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; }
click() { xdotool mousemove "$1" "$2"; sleep 0.1; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep "${3:-0.5}"; }

# Compares the page band of a screenshot with the Linux build's headless page; rainbow rules
# move with time, so a few per cent of the band may differ, as in the Linux real-window test.
compare_page() {
  local name=$1; shift
  "$tool" page "$@" -o "$work/$name-ref.png"
  convert "$work/$name.png" -crop 730x360+30+200 +repage "$work/$name-band.png"
  convert "$work/$name-ref.png" -crop 730x360+30+200 +repage "$work/$name-ref-band.png"
  local differing
  differing=$(compare -metric AE -fuzz 2% "$work/$name-band.png" "$work/$name-ref-band.png" null: 2>&1 || true)
  echo "wine-window: $name: $differing of 262800 page pixels differ"
  [ "${differing%.*}" -lt 8000 ] || fail "$name does not match the headless page ($differing pixels differ)"
}

# Wine starts slowly; the keys go to the window under the pointer.
xdotool mousemove 400 300
for _ in $(seq 60); do
  xdotool search --name "CODED BY BRISKEL" >/dev/null 2>&1 && break
  kill -0 $app_pid 2>/dev/null || fail "the magazine did not start"
  sleep 0.5
done
sleep 5
kill -0 $app_pid 2>/dev/null || fail "the magazine ended in the intro"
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

# Alt+Enter to a window and back to full screen: the page is where it was.
xdotool mousemove 400 300 key alt+Return
sleep 1
kill -0 $app_pid 2>/dev/null || fail "Alt+Enter ended the magazine"
xdotool mousemove 400 300 key alt+Return
sleep 1.5
xdotool mousemove 790 590
sleep 0.5
shot back-full-screen
compare_page back-full-screen 14 --top 8 --skin 2

click 63 58 0          # quit, skin 2
for _ in $(seq 100); do kill -0 $app_pid 2>/dev/null || break; sleep 0.1; done
kill -0 $app_pid 2>/dev/null && fail "the quit button did not end the magazine"
status=0; wait $app_pid || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "exit status $status"

[ -f "$work/audio.raw" ] || fail "Wine played no sound"
bytes=$(stat -c %s "$work/audio.raw")
nonzero=$(head -c 4000000 "$work/audio.raw" | tr -d '\000' | wc -c)
echo "wine-window: $bytes bytes of sound, $nonzero non-zero bytes in the first 4 MB"
[ "$nonzero" -gt 100000 ] || fail "the sound Wine played is silence"
echo "wine-window: passed"
