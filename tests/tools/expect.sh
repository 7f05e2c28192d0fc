# Sourced by the command-line tests: `expect STATUS TEXT ARGS...` runs "$tool" ARGS and counts a
# failure in $failures unless it ends with STATUS and TEXT is in its output.
failures=0
expect() {
  local want=$1 text=$2 status=0 output
  shift 2
  output=$("$tool" "$@" 2>&1) || status=$?
  if [ "$status" -ne "$want" ] || [[ "$output" != *"$text"* ]]; then
    echo "FAIL: $(basename "$tool") $*: status $status (want $want), output:" >&2
    printf '%s\n' "$output" | head -5 >&2
    failures=$((failures + 1))
  fi
}
