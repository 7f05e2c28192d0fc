#!/usr/bin/env bash
# The web build gives the desktop build's output bit for bit: the headless frames of a run
# through both issues, and every module and tune rendered to WAV, run under node.
# Usage: same_output.sh HOST_BUILD WEB_BUILD
set -euo pipefail
host_build=$1
web_build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
node_run() { node --no-experimental-fetch "$@"; }
host_tool=$host_build/tools/quarnex-tool/quarnex-tool
web_tool=$web_build/tools/quarnex-tool/quarnex-tool.js
failures=0
compared=0

same() {  # WHAT HOST_FILE WEB_FILE
  compared=$((compared + 1))
  if ! cmp -s "$2" "$3"; then
    echo "web same-output: $1 differs between the desktop and the web build" >&2
    failures=$((failures + 1))
  fi
}

for issue in shipped test; do
  "$host_build/tests/windows/frame_log" $issue >"$work/frames-host-$issue.txt"
  node_run "$web_build/web/frame_log.js" $issue >"$work/frames-web-$issue.txt"
  same "the frames of the $issue issue" "$work/frames-host-$issue.txt" "$work/frames-web-$issue.txt"
  echo "web same-output: $issue issue: $(grep -vc status "$work/frames-host-$issue.txt") frames compared"
done

render() {  # NAME ARGS...: the same rendering by both tools
  local name=$1; shift
  "$host_tool" "$@" -o "$work/$name-host.wav" >/dev/null
  node_run "$web_tool" "$@" -o "$work/$name-web.wav" >/dev/null 2>"$work/$name-web.log" ||
    { cat "$work/$name-web.log" >&2; exit 1; }
  same "$name" "$work/$name-host.wav" "$work/$name-web.wav"
}
for module in assets/modules/*.xm tests/fixtures/issue/modules/*.xm; do
  render "$(basename "$module" .xm)" render-xm "$module" --seconds 20
done
for tune in assets/tunes/*.sid tests/fixtures/issue/tunes/*.sid; do
  render "$(basename "$tune" .sid)" render-sid "$tune" --seconds 10
done

echo "web same-output: $compared comparisons, $failures differ"
[ "$failures" -eq 0 ]
