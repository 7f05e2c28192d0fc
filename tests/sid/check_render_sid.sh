#!/usr/bin/env bash
# render-sid: a 16-bit mono 44100 Hz WAV of the asked length, one clear line and exit
# status 1 for files it cannot use.  Usage: check_render_sid.sh QUARNEX_TOOL WORKDIR
set -euo pipefail
tool=$1
work=$2
mkdir -p "$work"
"$tool" render-sid assets/tunes/tune11.sid --song 5 --seconds 1.5 -o "$work/tune.wav"
[ "$(stat -c %s "$work/tune.wav")" -eq $((44 + 2 * 66150)) ]
[ "$(head -c 4 "$work/tune.wav")" = RIFF ]
[ "$(od -An -tu2 -j22 -N2 "$work/tune.wav" | tr -d ' ')" -eq 1 ]          # mono
[ "$(od -An -tu4 -j24 -N4 "$work/tune.wav" | tr -d ' ')" -eq 44100 ]
[ "$(od -An -tu2 -j34 -N2 "$work/tune.wav" | tr -d ' ')" -eq 16 ]
head -c 80 assets/tunes/tune01.sid > "$work/short.sid"
for bad in "$work/missing.sid" README.md "$work/short.sid"; do
  status=0
  message=$("$tool" render-sid "$bad" -o "$work/bad.wav" 2>&1) || status=$?
  [ "$status" -eq 1 ] && [ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] || {
    echo "render-sid on $bad: status $status, message '$message'" >&2
    exit 1
  }
done
status=0
"$tool" render-sid assets/tunes/tune01.sid --song 2 -o "$work/bad.wav" 2>/dev/null || status=$?
[ "$status" -eq 1 ]
# An RSID image plays as its PSID twin does, as the issue checks accept it.
{ printf RSID; tail -c +5 assets/tunes/tune01.sid; } > "$work/twin.sid"
"$tool" render-sid "$work/twin.sid" --seconds 0.5 -o "$work/rsid.wav"
"$tool" render-sid assets/tunes/tune01.sid --seconds 0.5 -o "$work/psid.wav"
cmp "$work/rsid.wav" "$work/psid.wav"
