#!/usr/bin/env bash
# Assembles our twelve tunes into PSID files: build-tunes.sh OUTDIR [WORKDIR].
# Needs ca65 and ld65 (Debian package cc65). The output is the same byte for byte on
# every run, so the committed assets/tunes can be checked against it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$1
work=${2:-$(mktemp -d)}
mkdir -p "$out" "$work"
# tune number and load address
loads=(
  "01 4000" "02 4000" "03 F000" "04 0800" "05 4000" "06 1000"
  "07 4000" "08 4000" "09 1000" "10 1000" "11 9000" "12 4000"
)
for entry in "${loads[@]}"; do
  read -r number load <<<"$entry"
  ca65 -I "$here" -o "$work/tune$number.o" "$here/tune$number.s"
  ld65 -C "$here/tune.cfg" -D "__LOAD__=\$$load" -o "$out/tune$number.sid" "$work/tune$number.o"
done
