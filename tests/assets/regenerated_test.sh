#!/usr/bin/env bash
# Every generated file of the source tree is what its generator makes from its sources, byte
# for byte: each row of the table (assets/generated.cmake) runs in a copy of the tree, and
# what it writes is compared with what is committed. A row may write only the files it lists,
# and a generator that warns about a committed source fails too.
# Usage: regenerated_test.sh QUARNEX_GEN TABLE WORKDIR   (run from the source root)
set -uo pipefail
gen=$1
table=$2
work=$3
rm -rf "$work"
mkdir -p "$work/tree"
mkdir -p "$work/tree/tests"
cp -a assets "$work/tree/"
cp -a tests/fixtures "$work/tree/tests/"
# Everything older than the marker; what a row writes is newer.
find "$work/tree" -exec touch -d '2000-01-01' {} +
touch "$work/marker"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

while IFS=$'\t' read -r arguments inputs outputs; do
  read -ra argv <<<"$arguments"
  if ! (cd "$work/tree" && "$gen" "${argv[@]}" >/dev/null 2>"$work/stderr"); then
    fail "quarnex-gen $arguments failed:"
    cat "$work/stderr" >&2
    continue
  fi
  if [ -s "$work/stderr" ]; then
    fail "quarnex-gen $arguments warns about its sources ($inputs):"
    cat "$work/stderr" >&2
  fi
  for output in $outputs; do
    if ! cmp -s "$output" "$work/tree/$output"; then
      fail "$output is not what its sources ($inputs) make; rebuild it with" \
           "'quarnex-gen $arguments' (or make assets) and commit it"
    fi
  done
  while IFS= read -r written; do
    written=${written#"$work/tree/"}
    [[ " $outputs " == *" $written "* ]] ||
      fail "'quarnex-gen $arguments' writes $written, which assets/generated.cmake does not list"
  done < <(find "$work/tree" -type f -newer "$work/marker")
  find "$work/tree" -newer "$work/marker" -exec touch -d '2000-01-01' {} +
done <"$table"

if [ "$failures" -ne 0 ]; then
  echo "$failures generated files differ from their sources" >&2
  exit 1
fi
echo "every generated file matches its sources: $(wc -l <"$table") generator runs"
