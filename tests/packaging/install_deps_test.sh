#!/usr/bin/env bash
# scripts/install-deps: the run set is the build and SDL packages alone, --test adds the test
# and Windows toolchains, --portable the portable build's, and with every package present it neither asks for root nor installs.
set -euo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps

run=$("$script" --list)
all=$("$script" --test --list)
for package in build-essential cmake libsdl2-dev libpng-dev zlib1g-dev; do
  grep -qx "$package" <<<"$run" || { echo "run set lacks $package"; exit 1; }
done
for package in wine g++-mingw-w64-x86-64-posix libgtest-dev clang xvfb lintian; do
  if grep -qx "$package" <<<"$run"; then echo "run set has the test package $package"; exit 1; fi
  grep -qx "$package" <<<"$all" || { echo "--test set lacks $package"; exit 1; }
done
portable=$("$script" --portable --list)
for package in debootstrap libpipewire-0.3-dev libwayland-dev libasound2-dev; do
  if grep -qx "$package" <<<"$run"; then echo "run set has the portable package $package"; exit 1; fi
  grep -qx "$package" <<<"$portable" || { echo "--portable set lacks $package"; exit 1; }
done

# With sudo and apt-get replaced by commands that fail, a user who is not root passes when
# every package is installed (this machine's tests need them all).
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
for command in sudo apt-get; do
  printf '#!/bin/sh\necho "%s was called" >&2\nexit 99\n' "$command" > "$fake/$command"
done
chmod -R a+rx "$fake"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
"${as_user[@]}" env PATH="$fake:$PATH" "$script" --test
"${as_user[@]}" env PATH="$fake:$PATH" "$script"
if "${as_user[@]}" env PATH="$fake:$PATH" "$script" --no-such-option 2>/dev/null; then
  echo "an unknown option passed"
  exit 1
fi
echo "install-deps: the run and test sets, no root asked for"
