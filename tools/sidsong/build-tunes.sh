#!/usr/bin/env bash
# Compiles every score in SCOREDIR into a PSID file in OUTDIR:
#   build-tunes.sh QUARNEX_GEN SCOREDIR OUTDIR
# tuneNN.txt becomes tuneNN.sid. The output is the same byte for byte on every run.
set -euo pipefail
generator=$1
scores=$2
out=$3
mkdir -p "$out"
for score in "$scores"/tune*.txt; do
  name=$(basename "$score" .txt)
  "$generator" tunes "$score" -o "$out/$name.sid" >/dev/null
done
