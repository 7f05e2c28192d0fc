#!/usr/bin/env bash
# The layers of the runtime, each using only those below it:
#   platform -> sid, xm -> issue -> gfx, display -> app -> tools
# (the issue's checks read tunes and modules with the players' own readers; the graphics draw
# the issue's pictures). A file may include its own folder and the layers below; a folder
# beside it on the same layer is as out of bounds as one above. Tests, benchmarks, fuzz
# targets and the web page's glue may use everything.   Usage: layering_test.sh ROOT
set -euo pipefail
root=$1
declare -A level=([platform]=0 [sid]=1 [xm]=1 [issue]=2 [gfx]=3 [display]=3 [app]=4 [tools]=5)
status=0
checked=0
for folder in "${!level[@]}"; do
  [ -d "$root/$folder" ] || continue
  while IFS= read -r line; do
    file=${line%%:*}
    included=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")
    [ -n "${level[$included]+set}" ] || continue
    checked=$((checked + 1))
    if [ "$included" != "$folder" ] && [ "${level[$included]}" -ge "${level[$folder]}" ]; then
      echo "layering: ${file#"$root"/} includes $included/, which is not below $folder/" >&2
      status=1
    fi
  done < <(grep -rHE '^\s*#\s*include "[a-z_]+/' "$root/$folder" --include='*.cpp' --include='*.h' || true)
done
echo "layering: $checked includes of the runtime's folders checked"
exit $status
