#!/usr/bin/env bash
# The portable program (make portable):
#  1. It needs only the C library, its parts and GCC's runtime (objdump -p), of Debian 12's
#     glibc at most, and SDL inside it loads Wayland, X11, PulseAudio, PipeWire and ALSA when
#     it runs (the dynamic loader's own account, LD_DEBUG=files), not at link time. Its tarball
#     carries the readers' README, the licences, the menu entry and the icons.
#  2. Unpacked from its tarball in a bare Debian 12 root (debootstrap's minimal one, with the
#     X11 client libraries and nothing else: no -dev package, no SDL, no libpng), it prints its
#     help and version, fails cleanly without a display, and in an X server on the machine opens
#     the reader at the contents, draws the same page as the headless reader, sends sound to
#     SDL's file-writing driver and quits on Escape. The root is kept in PORTABLE_BUILD/root;
#     where debootstrap cannot run (no root, no debootstrap, no mirror), part 2 is skipped
#     with a line that says why.
#   Usage: tests/portable/portable_test.sh PORTABLE_BUILD
set -euo pipefail
build=$(realpath "$1")
program=$build/quarnex
tarball=$(ls "$build"/quarnex-*-linux-*.tar.gz)
tool=$build/tools/quarnex-tool/quarnex-tool
[ -x "$tool" ] || { echo "portable: no $tool to draw the reference page (make test-portable builds it)" >&2; exit 1; }
work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "portable: $*" >&2; exit 1; }
note() { echo "portable: $*"; }

# ---- 1. The libraries it needs ----
needed=$(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
note "needs $(echo $needed)"
for library in $needed; do
  case $library in
    libc.so.6 | libm.so.6 | libdl.so.2 | libpthread.so.0 | librt.so.1 | ld-linux-x86-64.so.2) ;;
    libstdc++.so.6 | libgcc_s.so.1) ;;
    *) fail "the program needs $library, which is neither the C library nor GCC's runtime" ;;
  esac
done
newest=$(objdump -T "$program" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -1)
note "newest glibc symbol version: $newest"
[ "$(printf '%s\n2.36\n' "$newest" | sort -V | tail -1)" = 2.36 ] ||
  fail "the program needs glibc $newest, newer than Debian 12's 2.36"

# The tarball: the program beside the readers' README, every licence, the menu entry and icons.
listing=$(tar -tzf "$tarball" | sed 's|^[^/]*/||')
for file in quarnex README.txt LICENSE.txt LICENSE-issue.txt licences/sdl2.txt licences/libpng.txt \
  licences/zlib.txt licences/gcc-runtime.txt share/applications/org.quarnex.Quarnex.desktop \
  share/icons/hicolor/16x16/apps/org.quarnex.Quarnex.png share/icons/hicolor/256x256/apps/org.quarnex.Quarnex.png; do
  grep -qxF "$file" <<<"$listing" || fail "the tarball has no $file"
done

# An X server of the machine, for the runs here and in the root.
Xvfb -displayfd 3 -screen 0 800x600x24 -br -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

# opens DRIVERS LIBRARY...: with these SDL drivers, the program on this machine (whose -dev
# packages brought the libraries) loads each library itself while it starts.
opens() {
  local drivers=$1; shift
  env $drivers LD_DEBUG=files timeout 3 "$program" --window >/dev/null 2>"$work/loads.log" || true
  for library in "$@"; do
    grep -qE "file=$library +\[0\]; +dynamically loaded" "$work/loads.log" ||
      fail "with $drivers the program did not load $library when it ran"
  done
}
opens "SDL_VIDEODRIVER=wayland" libwayland-client.so.0 libxkbcommon.so.0 libdecor-0.so.0
opens "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=pulseaudio" libX11.so.6 libXext.so.6 libpulse-simple.so.0
opens "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=pipewire" libpipewire-0.3.so.0
opens "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=alsa" libasound.so.2
note "SDL in it opens Wayland, X11, PulseAudio, PipeWire and ALSA when it runs"

# ---- 2. In a bare Debian 12 root ----
skip() { note "SKIPPED the run in a bare Debian root: $*"; exit 0; }
[ "$(id -u)" -eq 0 ] || skip "debootstrap and chroot need root"
command -v debootstrap >/dev/null || skip "no debootstrap (scripts/install-deps --portable installs it)"
unshare --mount true 2>/dev/null || skip "cannot make a mount namespace here"
root=$build/root
if [ ! -x "$root/bin/sh" ]; then
  rm -rf "$root.new"
  note "making a minimal Debian 12 root in $root (once)"
  debootstrap --variant=minbase --include=libx11-6,libxext6,libxcursor1,libxi6,libxfixes3,libxrandr2,libxss1 \
    bookworm "$root.new" http://deb.debian.org/debian >"$build/root.log" 2>&1 ||
    { tail -5 "$build/root.log"; rm -rf "$root.new"; skip "debootstrap failed (its log: $build/root.log)"; }
  mv "$root.new" "$root"
fi
# What the root must not have: SDL, libpng, or any -dev package.
packages=$(chroot "$root" dpkg-query -W -f='${Package}\n')
bad=$(grep -E -- '-dev$|sdl|libpng' <<<"$packages" || true)
[ -z "$bad" ] || fail "the root has $(echo $bad)"
[ -z "$(find "$root" -name 'libSDL2*' -print -quit)" ] || fail "the root has a libSDL2"

rm -rf "$root/opt/quarnex" && mkdir -p "$root/opt/quarnex"
tar -xzf "$tarball" -C "$root/opt/quarnex" --strip-components=1
mkdir -p "$root/tmp/.X11-unix"

# in_root COMMAND...: runs it in the root with a clean environment (and $ROOT_ENV), with /proc,
# /dev and the X server's sockets of the machine; the mounts end with it.
in_root() {
  unshare --mount --propagation private sh -c '
    root=$1; shift
    mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" &&
      mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" && exec chroot "$root" "$@"' in_root "$root" \
    env -i PATH=/usr/bin:/bin HOME=/tmp ${ROOT_ENV:-} "$@"
}

in_root /opt/quarnex/quarnex --help >"$work/help.txt" || fail "--help failed in the root"
grep -q '^Usage: quarnex' "$work/help.txt" || fail "--help printed no usage in the root"
version=$(in_root /opt/quarnex/quarnex --version) || fail "--version failed in the root"
note "in the root: $version"

status=0
in_root /opt/quarnex/quarnex --window >"$work/no-display.log" 2>&1 || status=$?
# A clean failure: its own message and status, not a signal.
{ [ "$status" -ne 0 ] && { [ "$status" -le 128 ] || [ "$status" -gt 192 ]; } &&
  grep -q 'cannot open the display' "$work/no-display.log"; } ||
  { cat "$work/no-display.log"; fail "without a display: status $status, not a clean failure"; }
note "without a display: status $status, $(head -1 "$work/no-display.log")"

# The reader at the contents in the X server, sound into a file.
ROOT_ENV="DISPLAY=$DISPLAY SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/sound.raw" \
  in_root /opt/quarnex/quarnex --article=11 >"$work/run.log" 2>&1 &
app_pid=$!
xdotool search --sync --class quarnex >/dev/null &
search_pid=$!
for _ in $(seq 100); do kill -0 "$search_pid" 2>/dev/null || break; sleep 0.1; done
kill "$search_pid" 2>/dev/null && { cat "$work/run.log"; fail "no window of the magazine in the X server"; }
sleep 3
import -window root "$work/shot.png"
xdotool keydown Escape sleep 0.15 keyup Escape
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && { kill "$app_pid"; fail "Escape did not end the magazine"; }
status=0
wait "$app_pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/run.log"; fail "the magazine in the root ended with status $status"; }

# The page band against the headless reader's page: rainbow rules move, so a few per cent differ.
"$tool" page 11 -o "$work/page.png"
convert "$work/shot.png" -crop 730x360+30+200 +repage "$work/shot-band.png"
convert "$work/page.png" -crop 730x360+30+200 +repage "$work/page-band.png"
differing=$(compare -metric AE -fuzz 3% "$work/shot-band.png" "$work/page-band.png" null: 2>&1 || true)
note "contents page in the root: $differing of 262800 page pixels differ from the headless page"
awk -v d="$differing" 'BEGIN { exit !(d * 100 < 262800 * 4) }' || fail "the page in the root is not the headless page"
sound=$root/tmp/sound.raw
[ -s "$sound" ] || fail "no sound reached SDL's file driver"
peak=$(od -An -v -td2 -w2 "$sound" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }')
note "sound in the root: $(stat -c %s "$sound") bytes, peak $peak"
[ "$peak" -gt 100 ] || fail "the sound from the root is silence"
rm -f "$sound"
note "the portable program needs only glibc and runs in a bare Debian 12 root"
