#!/usr/bin/env bash
# The Windows programs give the Linux build's output bit for bit: the headless frames of a run
# through both issues, every module and tune rendered to WAV, and reader pages as PNG pixels.
# Usage: same_output.sh LINUX_BUILD WINDOWS_BUILD   (exit 77: Wine missing, skipped)
set -euo pipefail
linux_build=$1
windows_build=$2
source "$(dirname "$0")/wine.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
linux_tool=$linux_build/tools/quarnex-tool/quarnex-tool
windows_tool=$windows_build/tools/quarnex-tool/quarnex-tool.exe
failures=0
compared=0

same() {  # WHAT LINUX_FILE WINDOWS_FILE
  compared=$((compared + 1))
  if ! cmp -s "$2" "$3"; then
    echo "same-output: $1 differs between the Linux and the Windows build" >&2
    failures=$((failures + 1))
  fi
}

for issue in shipped test; do
  "$linux_build/tests/windows/frame_log" $issue >"$work/frames-linux-$issue.txt"
  wine_run "$windows_build/tests/windows/frame_log.exe" $issue | tr -d '\r' >"$work/frames-windows-$issue.txt"
  same "the frames of the $issue issue" "$work/frames-linux-$issue.txt" "$work/frames-windows-$issue.txt"
  echo "same-output: $issue issue: $(grep -vc status "$work/frames-linux-$issue.txt") frames compared"
done

render() {  # NAME ARGS...: the same rendering by both tools
  local name=$1; shift
  "$linux_tool" "$@" -o "$work/$name-linux.wav" >/dev/null
  wine_run "$windows_tool" "$@" -o "$work/$name-windows.wav" >/dev/null
  same "$name" "$work/$name-linux.wav" "$work/$name-windows.wav"
}
for module in assets/modules/*.xm tests/fixtures/issue/modules/*.xm; do
  render "$(basename "$module" .xm)" render-xm "$module" --seconds 40
done
for tune in assets/tunes/*.sid tests/fixtures/issue/tunes/*.sid; do
  render "$(basename "$tune" .sid)" render-sid "$tune" --seconds 15
done

page() {  # NAME ARGS...: a reader page, compared pixel for pixel
  local name=$1; shift
  "$linux_tool" page "$@" -o "$work/$name-linux.png"
  wine_run "$windows_tool" page "$@" -o "$work/$name-windows.png"
  convert "$work/$name-linux.png" rgb:"$work/$name-linux.rgb"
  convert "$work/$name-windows.png" rgb:"$work/$name-windows.rgb"
  same "page $name" "$work/$name-linux.rgb" "$work/$name-windows.rgb"
}
page editorial 11 --skin 1
page letters 14 --top 8 --skin 2
page test-styles 4 --issue tests/fixtures/issue --skin 1

echo "same-output: $compared comparisons, $failures differ"
[ "$failures" -eq 0 ]
