#!/usr/bin/env bash
# quarnex-tool export as an archive uses it: the test issue and the built-in issue written as
# HTML that a strict HTML5 parser accepts without a single complaint, and as text; a folder
# that is a file is refused.
set -euo pipefail
tool=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

"$tool" export tests/fixtures/issue --html "$work/test-html" --text "$work/test-text"
"$tool" export --html "$work/shipped-html" --text "$work/shipped-text"

/usr/bin/python3 - "$work/test-html" "$work/shipped-html" <<'PY'
import pathlib, sys
import html5lib
count = 0
for folder in sys.argv[1:]:
    for page in sorted(pathlib.Path(folder).glob("*.html")):
        parser = html5lib.HTMLParser(strict=True)
        try:
            parser.parse(page.read_bytes(), transport_encoding="utf-8")
        except html5lib.html5parser.ParseError as error:
            sys.exit(f"{page}: {error}")
        count += 1
print(f"{count} pages parse cleanly")
PY

for folder in test-text shipped-text; do
  test -s "$work/$folder/index.txt"
  test -s "$work/$folder/11.txt"
  iconv -f UTF-8 -t UTF-8 "$work/$folder/11.txt" > /dev/null
done
test ! -e "$work/test-text/16.txt"

touch "$work/a-file"
if "$tool" export --text "$work/a-file" 2> "$work/err"; then
  echo "export into a file succeeded" >&2
  exit 1
fi
grep -q "is not a folder" "$work/err"
if "$tool" export tests/fixtures/issue 2> "$work/err"; then
  echo "export without an edition succeeded" >&2
  exit 1
fi
echo "export: ok"
