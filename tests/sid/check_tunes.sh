#!/usr/bin/env bash
# Assembles the tunes afresh into WORKDIR and compares them with assets/tunes.
set -euo pipefail
work=$1
rm -rf "$work"
tools/tunes/build-tunes.sh "$work/out" "$work/objects"
for file in assets/tunes/tune*.sid; do
  cmp "$file" "$work/out/$(basename "$file")"
done
[ "$(ls "$work/out" | wc -l)" -eq "$(ls assets/tunes/tune*.sid | wc -l)" ]
