#!/usr/bin/env bash
# quarnex-tool as scripts see it: help for every command, the version, exit status 0 for
# success, 1 for input it cannot use and 2 for a wrong command line, each failure with one
# "quarnex-tool COMMAND: message" line; new, pack and the progress line on a terminal.
# Usage: quarnex_tool_test.sh QUARNEX_TOOL QUARNEX VERSION WORKDIR
set -uo pipefail
tool=$1
program=$2
version=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
# shellcheck source=expect.sh
source "$(dirname "$0")/expect.sh"

expect 0 "Usage: quarnex-tool COMMAND"            --help
expect 0 "quarnex-tool $version"                  --version
expect 2 "quarnex-tool: missing COMMAND"
expect 2 "quarnex-tool: unknown command 'frob'"  frob
expect 2 "quarnex-tool: unknown option '--frob'" --frob
for command in new validate article page frame pack render-sid render-xm; do
  expect 0 "Usage: quarnex-tool $command"         "$command" --help
  expect 0 "Usage: quarnex-tool $command"         help "$command"
done

# Wrong command lines: status 2.
expect 2 "quarnex-tool page: missing ARTICLE"                  page
expect 2 "quarnex-tool page: ARTICLE must be a number"         page 21 -o "$work/p.png"
expect 2 "quarnex-tool page: --skin takes a whole number from 1 to 2, not '3'" page 3 --skin=3 -o "$work/p.png"
expect 2 "quarnex-tool page: unknown option '--frob'"          page 3 --frob
expect 2 "quarnex-tool page: --top needs a value"              page 3 --top
expect 2 "quarnex-tool page: missing -o OUT.png"               page 3
expect 2 "quarnex-tool frame: missing -o OUT.png"              frame --at 1
expect 2 "quarnex-tool frame: --at takes a number of seconds"             frame --at=-1 -o "$work/f.png"
expect 2 "quarnex-tool render-xm: --rows takes no value"       render-xm x.xm --rows=1 -o "$work/x.wav"
expect 2 "quarnex-tool render-sid: --seconds takes a number"   render-sid x.sid --seconds 0 -o "$work/x.wav"
expect 2 "quarnex-tool validate: unexpected argument 'b'"      validate a b
expect 2 "quarnex-tool pack: missing -o FILE"                  pack tests/fixtures/issue

# Input that cannot be used: status 1, and no output file left behind.
expect 1 "quarnex-tool validate: the issue in 'tests/fixtures/no-such-issue' has errors" validate tests/fixtures/no-such-issue
expect 1 "quarnex-tool render-sid: cannot read '$work/none.sid'" render-sid "$work/none.sid" -o "$work/x.wav"
expect 1 "quarnex-tool render-xm: 'README.md' is not a readable XM module" render-xm README.md -o "$work/x.wav"
expect 1 "quarnex-tool page: the issue in '$work/none' has errors" page 3 --issue "$work/none" -o "$work/p.png"
expect 1 "quarnex-tool article: cannot read"                   article "$work/none.txt"
[ -e "$work/x.wav" ] || [ -e "$work/p.png" ] && { echo "FAIL: a failed command left a file" >&2; failures=$((failures + 1)); }
ls -A "$work" | grep -q . && { echo "FAIL: files left in $work: $(ls -A "$work")" >&2; failures=$((failures + 1)); }

# A page of an issue folder compiled at run time.
expect 0 "" page 3 --issue tests/fixtures/issue --top=0 -o "$work/page.png"
[ "$(head -c 4 "$work/page.png" | tail -c 3)" = PNG ] || { echo "FAIL: page wrote no PNG" >&2; failures=$((failures + 1)); }

# The intro of an issue folder at two moments: two different frames.
expect 0 "" frame --issue tests/fixtures/issue --at 0 -o "$work/intro0.png"
expect 0 "" frame --issue tests/fixtures/issue --at 2.5 -o "$work/intro2.png"
[ "$(head -c 4 "$work/intro0.png" | tail -c 3)" = PNG ] && ! cmp -s "$work/intro0.png" "$work/intro2.png" ||
  { echo "FAIL: frame wrote no PNG, or the same frame at two moments" >&2; failures=$((failures + 1)); }

# new: the built-in issue's sources, byte for byte, in a folder that validates; never over
# an existing one.
expect 0 "a new issue made from the built-in one" new "$work/next"
cmp -s "$work/next/issue.txt" assets/issue.txt || { echo "FAIL: new wrote another issue.txt" >&2; failures=$((failures + 1)); }
while read -r name; do
  cmp -s "$work/next/$name" "assets/$name" || { echo "FAIL: new wrote another $name" >&2; failures=$((failures + 1)); }
done < <(cd "$work/next" && find . -type f ! -name README.md -printf '%P\n')
# Its README.md is a guide for the editor with the markup reference, not the source tree's.
for text in "## What to change first" "## Check it" "## Ship it" "quarnex --window --issue next" \
            "quarnex-tool pack next --issue-file -o next.qnx" "## The manifest" "## Article markup" "%wrap"; do
  grep -qF -- "$text" "$work/next/README.md" ||
    { echo "FAIL: the new issue's README.md lacks '$text'" >&2; failures=$((failures + 1)); }
done
for text in "## Module scores" "## The chart database" "source tree" "rebuild"; do
  grep -qF -- "$text" "$work/next/README.md" &&
    { echo "FAIL: the new issue's README.md speaks of '$text'" >&2; failures=$((failures + 1)); }
done
expect 0 "0 errors" validate "$work/next"
expect 1 "quarnex-tool new: '$work/next' already exists" new "$work/next"
mkdir "$work/empty"
expect 0 "a new issue" new "$work/empty"
expect 0 "a new issue" new "$work/slash/"
grep -qF "quarnex-tool validate slash" "$work/slash/README.md" || { echo "FAIL: new DIR/ made no guide for DIR" >&2; failures=$((failures + 1)); }

# pack: a program that carries the issue, executable; nothing written for a broken issue or
# over the program it copies.
expect 0 "carrying \"QUARNEX TEST ISSUE\"" pack tests/fixtures/issue -o "$work/packed" --program "$program"
[ -x "$work/packed" ] && [ "$(stat -c %s "$work/packed")" -gt "$(stat -c %s "$program")" ] ||
  { echo "FAIL: pack wrote no larger executable" >&2; failures=$((failures + 1)); }
# To standard output: the same bytes, with no summary line among them.
"$tool" pack tests/fixtures/issue -o - --program "$program" > "$work/packed-stdout"
cmp -s "$work/packed" "$work/packed-stdout" ||
  { echo "FAIL: pack -o - wrote other bytes than pack -o FILE" >&2; failures=$((failures + 1)); }
printf 'title = X\n' > "$work/broken.txt"
mkdir "$work/broken" && mv "$work/broken.txt" "$work/broken/issue.txt"
expect 1 "quarnex-tool pack: the issue in '$work/broken' has errors; nothing was written" pack "$work/broken" -o "$work/none" --program "$program"
[ -e "$work/none" ] && { echo "FAIL: pack of a broken issue wrote a file" >&2; failures=$((failures + 1)); }
cp "$program" "$work/quarnex"
expect 1 "is the program to copy" pack tests/fixtures/issue -o "$work/quarnex" --program "$work/quarnex"
cmp -s "$work/quarnex" "$program" || { echo "FAIL: pack changed the program it copies" >&2; failures=$((failures + 1)); }
# pack --web: the page's title and its start screen name the carried issue.
expect 0 "carrying \"QUARNEX TEST ISSUE\"" pack tests/fixtures/issue --web --page web/quarnex.html -o "$work/packed.html"
for element in '<title>QUARNEX TEST ISSUE</title>' '<p id="issue-name">QUARNEX TEST ISSUE</p>'; do
  grep -qF "$element" "$work/packed.html" || { echo "FAIL: the packed page has no $element" >&2; failures=$((failures + 1)); }
done

# Away from the source tree: article and page show the built-in issue, validate asks for a
# folder, and pack copies the quarnex built beside this quarnex-tool (app/quarnex of the build
# folder), or says there is none when the tool stands alone.
mkdir "$work/elsewhere" && cp "$tool" "$work/elsewhere/quarnex-tool"
issue=$(realpath tests/fixtures/issue)
(
  cd "$work/elsewhere" || exit 1
  expect 0 "EDITORIAL" article 11
  expect 2 "quarnex-tool validate: missing ISSUE_DIR: there is no issue.txt here" validate
  expect 0 "" page 11 -o "$work/elsewhere/page.png"
  expect 0 "carrying \"QUARNEX TEST ISSUE\"" pack "$issue" -o "$work/elsewhere/packed"
  expect 0 "" pack "$issue" -o "$work/elsewhere/named" --program "$program"
  cmp -s "$work/elsewhere/packed" "$work/elsewhere/named" ||
    { echo "FAIL: pack copied another program than the one built beside it" >&2; exit 1; }
  alone=$("$work/elsewhere/quarnex-tool" pack "$issue" -o "$work/elsewhere/none" 2>&1)
  [[ "$alone" == *"there is no quarnex program beside quarnex-tool"* ]] && [ ! -e "$work/elsewhere/none" ] ||
    { echo "FAIL: a quarnex-tool alone says '$alone'" >&2; exit 1; }
  exit "$failures"
) || failures=$((failures + 1))

# The progress line shows on a terminal only.
quiet=$("$tool" render-sid assets/tunes/tune01.sid --seconds 1.5 -o "$work/t.wav" 2>&1)
[ -z "$quiet" ] || { echo "FAIL: render-sid printed '$quiet' without a terminal" >&2; failures=$((failures + 1)); }
shown=$(script -qec "'$tool' render-sid assets/tunes/tune01.sid --seconds 1.5 -o '$work/t.wav'" /dev/null)
[[ "$shown" == *"quarnex-tool render-sid: 1.5 of 1.5 s (100%)"* ]] ||
  { echo "FAIL: no progress line on a terminal: '$shown'" >&2; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "quarnex-tool: all checks passed"
exit $((failures > 0))
