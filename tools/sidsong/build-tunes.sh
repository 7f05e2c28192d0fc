#!/usr/bin/env bash
# Compiles every score in SCOREDIR into a PSID file in OUTDIR:
#   build-tunes.sh SIDSONG SCOREDIR OUTDIR
# tuneNN.txt becomes tuneNN.sid. The output is the same byte for byte on every run.
set -euo pipefail
sidsong=$1
scores=$2
out=$3
mkdir -p "$out"
for score in "$scores"/tune*.txt; do
  name=$(basename "$score" .txt)
  "$sidsong" "$score" -o "$out/$name.sid" >/dev/null
done
