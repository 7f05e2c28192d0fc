#!/usr/bin/env bash
# quarnex-gen as the build and editors see it: help for every generator, exit status 0 for
# success, 1 for a source it cannot use (with file:line: message) and 2 for a wrong command
# line (one line and a pointer to --help).
# Usage: quarnex_gen_test.sh QUARNEX_GEN VERSION WORKDIR
set -uo pipefail
tool=$1
version=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
# shellcheck source=expect.sh
source "$(dirname "$0")/expect.sh"

expect 0 "Usage: quarnex-gen COMMAND"            --help
expect 0 "quarnex-gen $version"                  --version
expect 2 "quarnex-gen: missing COMMAND"
expect 2 "quarnex-gen: unknown command 'frob'"   frob
for command in fonts skins skin-base tunes modules charts icons fixtures bundle; do
  expect 0 "Usage: quarnex-gen $command"         "$command" --help
done

# Wrong command lines: status 2, one line and the way to the help.
expect 2 "quarnex-gen skins: SKIN is 1 or 2, not '3'"  skins 3 a.png b.txt c.png
expect 2 "Try 'quarnex-gen tunes --help'."              tunes
expect 2 "quarnex-gen tunes: missing -o TUNE.sid"       tunes score.txt
expect 2 "quarnex-gen modules: unexpected argument 'c'" modules a b c
expect 2 "quarnex-gen charts: unknown option '--frob'"  charts --frob

# Sources it cannot use: status 1, file:line: message, and no output written.
printf 'tempo 6\nnonsense here\n' > "$work/bad.score"
expect 1 "$work/bad.score:2:"                           modules "$work/bad.score" "$work/bad.xm"
[ -e "$work/bad.xm" ] && { echo "FAIL: a module was written from a bad score" >&2; failures=$((failures + 1)); }
expect 1 "quarnex-gen modules: cannot read '$work/none.score'" modules "$work/none.score" "$work/none.xm"
# A score of mistakes gives twenty lines and one that counts the rest, not a line for each.
{ echo 'title x'; for i in $(seq 40); do echo "nonsense $i"; done; } > "$work/flood.score"
expect 1 "$work/flood.score:22: 21 more problems in this file left unsaid" modules "$work/flood.score" "$work/flood.xm"
lines=$("$tool" modules "$work/flood.score" "$work/flood.xm" 2>&1 | wc -l)
[ "$lines" -eq 21 ] || { echo "FAIL: a score of mistakes gave $lines lines, not 21" >&2; failures=$((failures + 1)); }
printf 'title: x\n' > "$work/issue.txt"
expect 1 "$work/issue.txt:"                             bundle "$work" f "$work/out.cpp" "$work/out.d"

# A good run: the test issue's music, the same bytes as committed.
expect 0 "" fixtures "$work/fixture.sid" "$work/fixture.xm"
cmp -s "$work/fixture.sid" tests/fixtures/issue/tunes/fixture.sid || { echo "FAIL: fixture tune differs" >&2; failures=$((failures + 1)); }
cmp -s "$work/fixture.xm" tests/fixtures/issue/modules/fixture.xm || { echo "FAIL: fixture module differs" >&2; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then
  echo "$failures quarnex-gen checks failed" >&2
  exit 1
fi
echo "quarnex-gen: every check passed"
