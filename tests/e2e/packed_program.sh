#!/usr/bin/env bash
# The issue a program carries: a copy packed with the test issue shows the same reader page
# as `quarnex --issue` with that folder (and not the built-in issue); a damaged, cut or
# stripped copy and a folder with errors end with status 1 before any window opens, saying why.
# Usage: packed_program.sh BUILD_DIR
set -euo pipefail
build=$1
tool=$build/tools/quarnex-tool/quarnex-tool
quarnex=$build/app/quarnex
work=$(mktemp -d)
app_pid=
xvfb_pid=
trap 'for pid in $app_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT
fail() { echo "packed program: $*" >&2; exit 1; }

"$tool" pack tests/fixtures/issue -o "$work/packed" --program "$quarnex" >/dev/null
plain=$(stat -c %s "$quarnex")
packed=$(stat -c %s "$work/packed")

# flip FILE OFFSET: inverts one byte.
flip() {
  local byte
  byte=$(od -An -tu1 -j"$2" -N1 "$1" | tr -d ' ')
  printf "\\$(printf %03o $((byte ^ 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
# refused NAME MESSAGE COMMAND...: ends with status 1 and one line on stderr containing
# MESSAGE. Without a display a program that went on to open a window would end with 255.
refused() {
  local name=$1 message=$2 status=0 output
  shift 2
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$@" 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 1 ] || fail "$name: status $status, not 1: $output"
  [[ "$output" == *"$message"* ]] || fail "$name: says '$output'"
  echo "packed program: $name refused: $output" | head -1
}
cp "$work/packed" "$work/cut" && truncate -s -1 "$work/cut"
cp "$work/packed" "$work/half" && truncate -s $((plain + (packed - plain) / 2)) "$work/half"
cp "$work/packed" "$work/flipped" && flip "$work/flipped" $((plain + 5000))
cp "$work/packed" "$work/size" && flip "$work/size" $((packed - 16))
for copy in cut half flipped size; do
  refused "$copy" "quarnex: the issue carried by $work/$copy" "$work/$copy"
  [ "$(env -u DISPLAY "$work/$copy" 2>&1 | wc -l)" -eq 1 ] || fail "$copy: more than one line"
done
# A packed program that lost its issue afterwards knows it was packed and refuses to start
# rather than show the built-in issue: stripped, cut inside the program's own part (the
# section headers, which the kernel does not need), or started through the dynamic loader.
strip -o "$work/stripped" "$work/packed"
cp "$work/packed" "$work/cut-program" && truncate -s $((plain - 64)) "$work/cut-program"
for copy in stripped cut-program; do
  refused "$copy" "quarnex: the issue carried by $work/$copy is damaged: it is not in the program's file" "$work/$copy"
done
loader=$(readelf -l "$quarnex" | sed -n 's/.*interpreter: \(.*\)]$/\1/p')
refused "started through $loader" "started through the dynamic loader" "$loader" "$work/packed"
cp -r tests/fixtures/issue "$work/broken"
printf '\n{nosuchcolour:x}\n' >> "$work/broken/articles/short.txt"
refused "a folder with errors" "$work/broken/articles/short.txt:" "$quarnex" --issue "$work/broken"

# The reader page under a real X server.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" SDL_AUDIODRIVER=dummy
press() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; }
# shoot NAME COMMAND...: the reader's first page as the program shows it.
shoot() {
  local name=$1
  shift
  "$@" 2>"$work/$name.log" &
  app_pid=$!
  sleep 4
  kill -0 "$app_pid" 2>/dev/null || fail "$name did not start: $(cat "$work/$name.log")"
  press Escape
  sleep 6
  import -window root "$work/$name.png"
  press Escape
  for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$app_pid" || fail "$name ended with status $?"
  app_pid=
  convert "$work/$name.png" -crop 730x360+30+200 +repage "$work/$name-band.png"
}
# differing A B: page pixels that differ between two bands; rainbow rules move with time.
differing() {
  local count
  count=$(compare -metric AE -fuzz 2% "$work/$1-band.png" "$work/$2-band.png" null: 2>&1 || true)
  echo "${count%.*}"
}
shoot carried "$work/packed"
shoot folder "$quarnex" --issue tests/fixtures/issue
"$tool" page 11 --issue tests/fixtures/issue -o "$work/drawn.png"
"$tool" page 11 -o "$work/built-in.png"
for name in drawn built-in; do
  convert "$work/$name.png" -crop 730x360+30+200 +repage "$work/$name-band.png"
done
echo "packed program: page pixels differing: carried/folder $(differing carried folder)," \
     "carried/drawn $(differing carried drawn), carried/built-in $(differing carried built-in) of 262800"
[ "$(differing carried folder)" -lt 8000 ] || fail "the carried issue does not look like the folder"
[ "$(differing carried drawn)" -lt 8000 ] || fail "the carried issue does not look like its page"
[ "$(differing carried built-in)" -gt 8000 ] || fail "the packed program shows the built-in issue"
echo "packed program: passed"
