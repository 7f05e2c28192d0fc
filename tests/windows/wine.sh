# Sourced by the Windows checks: finds Wine (or exits 77, which ctest counts as skipped) and
# uses the Wine prefix that `make test-windows` prepares once per run in the Windows build
# folder (made here when missing). wine_run runs a program quietly: Wine's fixme lines go.
# Debian's 64-bit loader itself: its wrapper asks for the 32-bit Wine at every start.
wine=$(command -v /usr/lib/wine/wine64 wine64 wine 2>/dev/null | head -1 || true)
if [ -z "$wine" ]; then
  echo "Wine is not installed: skipping the run of the Windows programs" >&2
  exit 77
fi
wineserver=$(command -v /usr/lib/wine/wineserver wineserver 2>/dev/null | head -1 || true)
export WINEPREFIX=${WINEPREFIX:-$(realpath -m "${windows_build:?}/wine-prefix")}
export WINEDEBUG=${WINEDEBUG:-fixme-all}
# No Mono or Gecko installer dialogs in a fresh prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot.exe -i >/dev/null 2>&1
  "$wineserver" -w
fi

# Wine's start-up notes about a prefix without a desktop are no failures of ours.
wine_run() {
  local status=0
  "$wine" "$@" 2> >(grep -v -e '^[0-9a-f]*:fixme:' -e 'err:winediag:nodrv_CreateWindow' \
                         -e 'err:systray:initialize_systray' >&2) || status=$?
  return $status
}
