#!/usr/bin/env bash
# Compiles the scores afresh into WORKDIR and compares the result with assets/tunes.
#   check_tunes.sh QUARNEX_GEN WORKDIR
set -euo pipefail
generator=$1
work=$2
rm -rf "$work"
tools/sidsong/build-tunes.sh "$generator" assets/tunes/scores "$work"
for file in assets/tunes/tune*.sid; do
  cmp "$file" "$work/$(basename "$file")"
done
[ "$(ls "$work" | wc -l)" -eq "$(ls assets/tunes/tune*.sid | wc -l)" ]
