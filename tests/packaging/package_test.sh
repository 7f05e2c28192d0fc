#!/usr/bin/env bash
# The Debian package on this machine: built by CPack, lintian finds no error, it installs
# with dpkg, its programs work (version, a new issue that validates, a page rendered, an
# issue packed), and purging it leaves the machine as it was. Needs root; skipped otherwise,
# and when a quarnex package is installed already.   Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
skip() { echo "debian package: skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
for command in cpack dpkg lintian; do
  command -v "$command" >/dev/null || skip "$command is not installed (scripts/install-deps installs it)"
done
# One package test at a time on this machine.
if [ -z "${QUARNEX_PACKAGE_LOCKED:-}" ]; then
  QUARNEX_PACKAGE_LOCKED=1 exec flock -w 900 /var/lock/quarnex-package-test.lock "$0" "$@"
fi
dpkg-query -W -f='${Status}' quarnex 2>/dev/null | grep -q "installed" &&
  skip "a quarnex package is installed already; the test leaves it alone"

work=$(mktemp -d)
installed=
# What the package may touch, as lists of names, before and after.
places=(/usr/bin /usr/share/applications /usr/share/icons/hicolor /usr/share/man/man1 /usr/share/man/man6
        /usr/share/metainfo /usr/share/doc /usr/share/mime)
snapshot() { find "${places[@]}" -maxdepth 3 2>/dev/null | LC_ALL=C sort; }
cleanup() {
  [ -n "$installed" ] && dpkg --purge quarnex >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "debian package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log") || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/quarnex_*.deb)
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "Depends does not name SDL: $(dpkg-deb -f "$deb" Depends)"
status=0
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v "running with root privileges" "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors"

before=$(snapshot)
installed=yes
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }
version=$(dpkg-deb -f "$deb" Version)
[ "$(/usr/bin/quarnex --version)" = "quarnex $version" ] || fail "quarnex --version says '$(/usr/bin/quarnex --version)'"
[ "$(man -w quarnex)" = /usr/share/man/man6/quarnex.6.gz ] || fail "man does not find quarnex(6)"
quarnex-tool new "$work/issue" >/dev/null || fail "quarnex-tool new failed"
quarnex-tool validate "$work/issue" >/dev/null || fail "the new issue does not validate"
quarnex-tool page 11 --issue "$work/issue" -o "$work/page.png" || fail "quarnex-tool page failed"
[ "$(identify -format '%wx%h' "$work/page.png")" = 800x600 ] || fail "the page is not 800 x 600"
quarnex-tool pack "$work/issue" -o "$work/packed" >/dev/null || fail "quarnex-tool pack found no quarnex beside it"
# An issue file is known by its MIME type, and the magazine's menu entry opens it.
quarnex-tool pack "$work/issue" --issue-file -o "$work/issue51.qnx" >/dev/null || fail "pack --issue-file failed"
type=$(xdg-mime query filetype "$work/issue51.qnx")
[ "$type" = application/x-quarnex-issue ] || fail "an issue file has the MIME type '$type'"
grep -q "^application/x-quarnex-issue=org.quarnex.Quarnex.desktop" /usr/share/applications/mimeinfo.cache ||
  fail "the desktop database does not open issue files with the magazine"

dpkg --purge quarnex >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg --purge failed"; }
installed=
dpkg-query -W -f='${Status}' quarnex 2>/dev/null | grep -q "installed" && fail "still installed after purge"
after=$(snapshot)
[ "$before" = "$after" ] || fail "purging left the machine changed: $(diff <(echo "$before") <(echo "$after") | head)"
echo "debian package: $(basename "$deb") installed, used and purged without a trace"
