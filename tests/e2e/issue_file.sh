#!/usr/bin/env bash
# Issue files as a shell sees them: `quarnex-tool pack --issue-file` writes one that starts
# with the compiled issue's signature and ends with the packed program's trailer, and
# `quarnex FILE` refuses a damaged, cut, empty or wrong one with one line and status 1 before
# the magazine's window opens, never showing another issue instead; started from the desktop
# it shows the line in a message box too.   Usage: issue_file.sh BUILD_DIR
set -euo pipefail
build=$1
tool=$build/tools/quarnex-tool/quarnex-tool
quarnex=$build/app/quarnex
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "issue file: $*" >&2; exit 1; }

"$tool" pack tests/fixtures/issue --issue-file -o "$work/issue51.qnx" >"$work/pack.log" 2>/dev/null ||
  fail "pack --issue-file failed"
grep -q "open it with quarnex $work/issue51.qnx" "$work/pack.log" || fail "pack says: $(cat "$work/pack.log")"
[ "$(head -c 8 "$work/issue51.qnx")" = QRNXISSU ] || fail "the file does not start with the issue's signature"
[ "$(tail -c 24 "$work/issue51.qnx" | head -c 8)" = QRNXPACK ] || fail "the file does not end with the trailer"
"$tool" pack tests/fixtures/issue --issue-file --web -o "$work/x.qnx" 2>/dev/null && fail "--issue-file took --web"
[ ! -e "$work/x.qnx" ] || fail "a refused pack wrote a file"

size=$(stat -c %s "$work/issue51.qnx")
flip() {
  local byte
  byte=$(od -An -tu1 -j"$2" -N1 "$1" | tr -d ' ')
  printf "\\$(printf %03o $((byte ^ 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
cp "$work/issue51.qnx" "$work/flipped.qnx" && flip "$work/flipped.qnx" $((size / 2))
cp "$work/issue51.qnx" "$work/cut.qnx" && truncate -s -100 "$work/cut.qnx"
: >"$work/empty.qnx"
mkdir "$work/folder.qnx"
cp "$build/app/quarnex" "$work/program.qnx"
# Without a display, a program that went on to open a window would end with 255.
for case in "flipped:is damaged: its checksum does not match" "cut:is damaged: its trailer is missing" \
            "empty:is empty, not an issue file" "folder:it is a folder" "program:is not an issue file" \
            "missing:no such file"; do
  name=${case%%:*} message=${case#*:} status=0
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$quarnex" "$work/$name.qnx" 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 1 ] || fail "$name: status $status, not 1: $output"
  [ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || fail "$name: more than one line: $output"
  [[ "$output" == "quarnex: "*"$work/$name.qnx"*"$message"* ]] || fail "$name: says '$output'"
  echo "issue file: $name refused: $output"
done

# Opened from the desktop (a display, and standard error read by nobody), the line also shows
# in a message box; the program ends with status 1 once it is closed.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
  "$quarnex" "$work/flipped.qnx" 2>/dev/null &
  app_pid=$!
  # The box's title is UTF-8, which xdotool's search does not read; xwininfo does.
  box=
  for _ in $(seq 50); do
    box=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "QUARNEX".*/\1/p' | head -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || { kill "$app_pid"; fail "no message box for a damaged issue file opened from the desktop"; }
  xdotool windowfocus --sync "$box" key Return
  status=0
  for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$app_pid" || status=$?
  [ "$status" -eq 1 ] || fail "after its message box: status $status, not 1"
  echo "issue file: the desktop sees a message box"
fi
echo "issue file: passed"
