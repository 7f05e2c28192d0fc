#!/usr/bin/env bash
# `cmake --install` with DESTDIR: exactly the programs, menu entry, icons, metainfo, manual
# pages and documents, each valid, and manual pages that name every option and command the
# programs' --help lists.   Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "installed files: $*" >&2; exit 1; }

DESTDIR="$work" cmake --install "$build" --prefix /usr >/dev/null
root=$work/usr
expected="bin/quarnex
bin/quarnex-gen
bin/quarnex-tool
share/applications/org.quarnex.Quarnex.desktop
share/doc/quarnex/changelog.gz
share/doc/quarnex/copyright
share/icons/hicolor/128x128/apps/org.quarnex.Quarnex.png
share/icons/hicolor/16x16/apps/org.quarnex.Quarnex.png
share/icons/hicolor/24x24/apps/org.quarnex.Quarnex.png
share/icons/hicolor/256x256/apps/org.quarnex.Quarnex.png
share/icons/hicolor/32x32/apps/org.quarnex.Quarnex.png
share/icons/hicolor/48x48/apps/org.quarnex.Quarnex.png
share/man/man1/quarnex-gen.1.gz
share/man/man1/quarnex-tool.1.gz
share/man/man6/quarnex.6.gz
share/metainfo/org.quarnex.Quarnex.metainfo.xml
share/mime/packages/org.quarnex.Quarnex.xml
share/quarnex/sidsong/player.s
share/quarnex/sidsong/tune.cfg"
found=$(cd "$root" && find . -type f -printf '%P\n' | LC_ALL=C sort)
[ "$found" = "$expected" ] || fail "installed $found"

desktop-file-validate "$root/share/applications/org.quarnex.Quarnex.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$root/share/metainfo/org.quarnex.Quarnex.metainfo.xml" >/dev/null ||
  fail "the AppStream metainfo is not valid"
grep -qx 'Exec=quarnex %f' "$root/share/applications/org.quarnex.Quarnex.desktop" || fail "the menu entry runs another program"

# The issue file's MIME type: the menu entry opens it, and the database takes it, by name
# and by the signature an issue file starts with.
mime=$root/share/mime/packages/org.quarnex.Quarnex.xml
grep -qx 'MimeType=application/x-quarnex-issue;' "$root/share/applications/org.quarnex.Quarnex.desktop" ||
  fail "the menu entry opens no issue file"
xmllint --noout "$mime" || fail "the MIME type is not well-formed XML"
mkdir -p "$work/mime/packages" && cp "$mime" "$work/mime/packages/"
XDG_DATA_HOME=$work XDG_DATA_DIRS=$work update-mime-database "$work/mime" 2>"$work/mime.log" && [ ! -s "$work/mime.log" ] ||
  fail "update-mime-database refuses the MIME type: $(cat "$work/mime.log")"
grep -qx '50:application/x-quarnex-issue:\*.qnx' "$work/mime/globs2" || fail "no glob *.qnx: $(cat "$work/mime/globs2")"
grep -qa 'QRNXISSU' "$work/mime/magic" || fail "the MIME type has no magic"
"$build/tools/quarnex-tool/quarnex-tool" pack "$(dirname "$0")/../fixtures/issue" --issue-file -o "$work/issue.qnx" >/dev/null 2>&1
[ "$(head -c 8 "$work/issue.qnx")" = QRNXISSU ] || fail "an issue file does not start with the MIME type's magic"
for size in 16 24 32 48 128 256; do
  [ "$(identify -format '%wx%h' "$root/share/icons/hicolor/${size}x$size/apps/org.quarnex.Quarnex.png")" = "${size}x$size" ] ||
    fail "the $size pixel icon has another size"
done

# Manual pages: no warnings from man, and every option and command of --help in them.
render() { LC_ALL=C MANWIDTH=200 man --warnings -l "$1" 2>"$work/warnings"; }
page6=$(render "$root/share/man/man6/quarnex.6.gz")
[ ! -s "$work/warnings" ] || fail "quarnex.6: $(cat "$work/warnings")"
page1=$(render "$root/share/man/man1/quarnex-tool.1.gz")
[ ! -s "$work/warnings" ] || fail "quarnex-tool.1: $(cat "$work/warnings")"
options() { grep -oE '^ +(-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+'; }
for option in $("$root/bin/quarnex" --help | options); do
  grep -qe "$option" <<<"$page6" || fail "quarnex.6 does not describe $option"
done
pageGen=$(render "$root/share/man/man1/quarnex-gen.1.gz")
[ ! -s "$work/warnings" ] || fail "quarnex-gen.1: $(cat "$work/warnings")"
for program in quarnex-tool quarnex-gen; do
  page=$page1
  [ "$program" = quarnex-gen ] && page=$pageGen
  for command in $("$root/bin/$program" --help | sed -n '/^Commands:/,/^$/p' | awk '/^  [a-z]/ {print $1}'); do
    grep -qE "^ +$command " <<<"$page" || fail "$program.1 does not describe $command"
    for option in $("$root/bin/$program" "$command" --help | options); do
      grep -qe "$option" <<<"$page" || fail "$program.1 does not describe $command $option"
    done
  done
done

# The installed generators compile the built-in issue's scores into its very files, the tune
# with the music routine installed beside them, and read its chart database.
assets=$(dirname "$0")/../../assets
"$root/bin/quarnex-gen" modules "$assets/modules/scores/module1.score" "$work/module1.xm" >/dev/null ||
  fail "the installed quarnex-gen cannot compile a module score"
cmp -s "$work/module1.xm" "$assets/modules/module1.xm" || fail "the installed quarnex-gen makes another module1.xm"
if command -v ca65 >/dev/null; then
  "$root/bin/quarnex-gen" tunes "$assets/tunes/scores/tune01.txt" -o "$work/tune01.sid" >/dev/null ||
    fail "the installed quarnex-gen cannot compile a tune score"
  cmp -s "$work/tune01.sid" "$assets/tunes/tune01.sid" || fail "the installed quarnex-gen makes another tune01.sid"
fi
facts=$("$root/bin/quarnex-gen" charts --facts --prefix=group. "$assets") && [[ "$facts" == group.* ]] ||
  fail "the installed quarnex-gen cannot read the chart database"
echo "installed files: $(wc -l <<<"$found") files, all valid"
