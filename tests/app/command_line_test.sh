#!/usr/bin/env bash
# The magazine's command line as a shell sees it: a wrong one is refused with status 2 and
# one line that names the fault and points to --help; --help itself goes to stdout.
# Usage: command_line_test.sh QUARNEX
set -uo pipefail
program=$1
failures=0

# One argument names an issue file; two, or one beside --issue, are too many.
for arguments in "--frob" "--scale=huge" "--issue=" "one.qnx two.qnx" "--issue=issue51 issue51.qnx" \
  "--volume=101" "--volume=x"; do
  status=0
  # shellcheck disable=SC2086
  output=$("$program" $arguments 2>&1 >/dev/null) || status=$?
  lines=$(printf '%s\n' "$output" | wc -l)
  if [ "$status" -ne 2 ] || [ "$lines" -ne 1 ] || [[ "$output" != "quarnex: "*"; try 'quarnex --help'" ]]; then
    echo "FAIL: quarnex $arguments: status $status, $lines lines: $output" >&2
    failures=$((failures + 1))
  fi
done

status=0
output=$("$program" --help 2>/dev/null) || status=$?
[ "$status" -eq 0 ] && [[ "$output" == "Usage: quarnex"* ]] || { echo "FAIL: quarnex --help: status $status" >&2; failures=$((failures + 1)); }

exit $((failures > 0))
