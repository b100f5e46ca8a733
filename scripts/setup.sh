#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (when missing),
# then configures and builds a Release build in ./build.
# With --checked it builds, instead, what the checked test runs use: the
# headless tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# ./build-asan (g++, as the Release build), and the libFuzzer target of the
# picture loader in ./build-fuzz (clang, which libFuzzer needs).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"

mapfile -t wanted < <(grep -v '^\s*#' scripts/packages.txt | sed '/^\s*$/d')
# A name that an installed package provides counts as present (a nodejs
# from elsewhere brings its own npm and conflicts with Debian's).
provided=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null |
  awk '$1 == "ii" { $1 = ""; print }' | tr ',' '\n' | sed 's/([^)]*)//; s/^ *//; s/ *$//' | tr '\n' ' ') "
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' &&
     [[ "$provided" != *" $p "* ]]; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs="$(nproc 2>/dev/null || echo 2)"
if [ "${1:-}" = "--checked" ]; then
  # The compiler is chosen through CXX, which only a folder's first
  # configuration reads: naming it on the command line of a configured
  # folder would make CMake start that folder afresh and drop the options.
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFRAMLET_SANITIZE=ON >/dev/null
  cmake --build build-asan -j "$jobs" --target unit_tests
  CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFRAMLET_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j "$jobs" --target fuzz_tests
  exit 0
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
