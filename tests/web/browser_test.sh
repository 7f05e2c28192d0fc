#!/usr/bin/env bash
# The page in Debian's Chromium, driven by playwright-core (installed into the web build,
# no browser download): served over loopback HTTP and opened from a file.
# Usage: browser_test.sh HOST_BUILD WEB_BUILD   (exit 77: no chromium, skipped)
set -euo pipefail
host_build=$(realpath "$1")
web_build=$(realpath "$2")
chromium=$(command -v chromium || true)
if [ -z "$chromium" ]; then
  echo "web browser test: chromium is not installed (scripts/install-deps --test installs it); skipped"
  exit 77
fi
if ! command -v npm >/dev/null; then
  echo "web browser test: npm is not installed; skipped"
  exit 77
fi
modules=$(scripts/web-test-modules "$web_build")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$host_build/tools/quarnex-tool/quarnex-tool" page 11 -o "$work/page-11.png"
"$host_build/tools/quarnex-tool/quarnex-tool" page 14 -o "$work/page-14.png"
"$host_build/tools/quarnex-tool/quarnex-tool" page 12 --top 40 -o "$work/page-12-40.png"
"$host_build/tools/quarnex-tool/quarnex-tool" export --text "$work/text"
"$host_build/tools/quarnex-tool/quarnex-tool" page 11 --issue tests/fixtures/issue -o "$work/fixture-11.png"
"$host_build/tools/quarnex-tool/quarnex-tool" pack tests/fixtures/issue --web --page "$web_build/quarnex-onefile.html" \
  -o "$work/packed.html" >/dev/null
NODE_PATH=$modules node tests/web/browser_test.js "$web_build" "$work" "$chromium"
