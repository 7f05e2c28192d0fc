#!/usr/bin/env bash
# The web build (make web) beside the desktop's figures: what a reader downloads, raw and
# gzipped as a web server sends it (the page, its script and its WebAssembly; the program
# without the issue is the same without the WebAssembly's data section, where the compiled-in
# issue lies; the single-file page; the desktop program stripped), and in Debian's chromium, headless, the time from the
# click on Start to the first frame and the page's busy time per frame in the reader at
# 800 x 600 and 1920 x 1080 (bench/web_page.js). With a results folder, also writes the
# figures there for the summary.
# Usage: web_page.sh BUILD_DIR [RESULTS_DIR] [SECONDS]   (the web build: QUARNEX_WEB_BUILD, else build-web)
set -euo pipefail
build=${1:-build}
results=${2:-}
seconds=${3:-10}
web_build=$(realpath -m "${QUARNEX_WEB_BUILD:-build-web}")
if [ ! -f "$web_build/quarnex.wasm" ]; then
  echo "no web build in $web_build (make web makes one); skipping"
  exit 0
fi
json=
figure() {  # NAME VALUE
  json+="  {\"name\": \"$1\", \"cpu_time\": $2, \"time_unit\": \"ms\"},"$'\n'
}

# Sizes in KB: each file as it is and gzipped (-9), summed.
read -r with_raw with_gz without_raw without_gz onefile_raw onefile_gz < <(python3 - "$web_build" <<'PY'
import gzip, pathlib, sys

build = pathlib.Path(sys.argv[1])

def sections(wasm):
    """The WebAssembly module's header and sections, as (id, bytes) pairs."""
    parts, at = [(-1, wasm[:8])], 8
    while at < len(wasm):
        size, shift, start = 0, 0, at + 1
        while True:
            byte = wasm[start]
            start += 1
            size |= (byte & 0x7F) << shift
            shift += 7
            if byte < 0x80:
                break
        parts.append((wasm[at], wasm[at:start + size]))
        at = start + size
    return parts

def kb(*blobs):
    return sum(len(b) for b in blobs) / 1024, sum(len(gzip.compress(b, 9)) for b in blobs) / 1024

page, script, wasm = ((build / name).read_bytes() for name in ("quarnex.html", "quarnex.js", "quarnex.wasm"))
data_section = 11
program = b"".join(part for kind, part in sections(wasm) if kind != data_section)
figures = kb(page, script, wasm) + kb(page, script, program) + kb((build / "quarnex-onefile.html").read_bytes())
print(" ".join(f"{value:.1f}" for value in figures))
PY
)
printf 'web download, with the issue:    %8.1f KB, %8.1f KB gzipped\n' "$with_raw" "$with_gz"
printf 'web download, without the issue: %8.1f KB, %8.1f KB gzipped\n' "$without_raw" "$without_gz"
printf 'single-file page:                %8.1f KB, %8.1f KB gzipped\n' "$onefile_raw" "$onefile_gz"
figure download_with_issue "$with_raw"
figure download_with_issue_gzip "$with_gz"
figure download_without_issue "$without_raw"
figure download_without_issue_gzip "$without_gz"
figure onefile "$onefile_raw"
figure onefile_gzip "$onefile_gz"
native=$build/app/quarnex
if [ -f "$native" ]; then
  strip -o "$web_build/quarnex-stripped" "$native"
  native_raw=$(($(stat -c %s "$web_build/quarnex-stripped") / 1024))
  native_gz=$(($(gzip -9c "$web_build/quarnex-stripped" | wc -c) / 1024))
  rm -f "$web_build/quarnex-stripped"
  printf 'desktop program, stripped:       %8s KB, %8s KB gzipped\n' "$native_raw" "$native_gz"
  figure native_program "$native_raw"
  figure native_program_gzip "$native_gz"
fi

chromium=$(command -v chromium || true)
if [ -n "$chromium" ] && command -v npm >/dev/null; then
  modules=$(scripts/web-test-modules "$web_build")
  for size in 800x600 1920x1080; do
    line=$(NODE_PATH=$modules node bench/web_page.js "$web_build" "$chromium" "${size%x*}" "${size#*x}" "$seconds")
    read -r first busy share fps < <(python3 -c 'import json, sys; m = json.loads(sys.argv[1]); print(m["first_frame_ms"], m["busy_ms_per_frame"], m["busy_percent"], m["fps"])' "$line")
    printf 'web page %-9s click to first frame %6.1f ms, reader busy %5.2f ms a frame (%4.1f%% of the time) at %5.1f fps\n' \
      "$size" "$first" "$busy" "$share" "$fps"
    figure "first_frame_$size" "$first"
    figure "busy_per_frame_$size" "$busy"
    figure "busy_share_$size" "$share"
  done
else
  echo "chromium or npm not installed; the page's times are not measured"
fi
if [ -n "$results" ]; then
  printf '{"benchmarks": [\n%s  {"name": "end", "cpu_time": 0, "time_unit": "ms"}\n]}\n' "$json" >"$results/web_page.json"
fi
