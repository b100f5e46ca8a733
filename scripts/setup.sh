#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing, then
# builds in ./build (Release):
#   setup.sh program    the build and run packages; the program alone, its
#                       output shown only when the build fails (for ./run)
#   setup.sh            every package; everything, tests included (./test)
#   setup.sh --checked  every package; instead of ./build, what the checked
#                       test runs use: the headless tests with AddressSanitizer
#                       and UndefinedBehaviorSanitizer in ./build-asan (g++,
#                       as the Release build), and the libFuzzer target of the
#                       picture loader in ./build-fuzz (clang, which libFuzzer
#                       needs)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"

mode="${1:-all}"
case "$mode" in
  program) sections=(build run) ;;
  all | --checked) sections=(build run test) ;;
  *) echo "setup.sh: unknown mode '$mode' (program, --checked or none)" >&2; exit 2 ;;
esac

# Asking dpkg about every package takes longer than the program takes to
# start: it is asked again only when the list or the installed packages
# changed since the last time everything was there.
stamp="build/.packages-${sections[*]// /-}"
stamp="${stamp// /-}"
if ! [[ -f "$stamp" && "$stamp" -nt scripts/packages.txt && "$stamp" -nt /var/lib/dpkg/status ]]; then
  mapfile -t wanted < <(awk -v want=" ${sections[*]} " '
    /^[[:space:]]*(#|$)/ { next }
    /^\[.*\]$/ { section = substr($0, 2, length($0) - 2); next }
    index(want, " " section " ") { print $1 }' scripts/packages.txt)
  # A name that an installed package provides counts as present (a nodejs
  # from elsewhere brings its own npm and conflicts with Debian's).
  provided=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null |
    awk '$1 == "ii" { $1 = ""; print }' | tr ',' '\n' | sed 's/([^)]*)//; s/^ *//; s/ *$//' | tr '\n' ' ') "
  installed=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' 2>/dev/null | awk '$1 == "ii" { print $2 }' | tr '\n' ' ') "
  missing=()
  for p in "${wanted[@]}"; do
    if [[ "$installed" != *" $p "* && "$provided" != *" $p "* ]]; then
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
  mkdir -p build
  touch "$stamp"
fi

jobs="$(nproc 2>/dev/null || echo 2)"
if [ "$mode" = "--checked" ]; then
  # The compiler is chosen through CXX, which only a folder's first
  # configuration reads: naming it on the command line of a configured
  # folder would make CMake start that folder afresh and drop the options.
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFRAMLET_SANITIZE=ON >/dev/null
  cmake --build build-asan -j "$jobs" --target unit_tests
  CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFRAMLET_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j "$jobs" --target fuzz_tests
  exit 0
fi

# A new folder gets Ninja, whose check of an up-to-date build is quick
# enough for ./run to start at once; a folder keeps the generator it has.
generator=()
if [ ! -f build/CMakeCache.txt ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi

if [ "$mode" = "all" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON "${generator[@]}" >/dev/null
  cmake --build build -j "$jobs"
  exit 0
fi

# The program alone. A configured folder is not configured again here: the
# build itself does that when a CMakeLists.txt changed.
log="build/.run-build.log"
started=$EPOCHREALTIME
if [ ! -f build/CMakeCache.txt ]; then
  if ! cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "${generator[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    echo "framlet: configuring the build failed (the output is above)" >&2
    exit 1
  fi
fi
if [ -f build/build.ninja ]; then
  build=(ninja -C build -j "$jobs" framlet)
else
  build=(cmake --build build -j "$jobs" --target framlet)
fi
# One line that follows the steps on a terminal; the compiler's output is
# kept for a failure.
tty=0
[ -t 2 ] && tty=1
steps=0
status=0
while IFS= read -r line; do
  if [[ "$line" != *"Built target"* && "$line" != *"Re-checking globbed"* ]] &&
     [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] || "$line" =~ ^\[\ *([0-9]+%)\] ]]; then
    steps=$((steps + 1))
    progress="${BASH_REMATCH[1]}${BASH_REMATCH[2]:+/${BASH_REMATCH[2]}}"
    [ "$tty" = 1 ] && printf '\rBuilding framlet: %s\033[K' "$progress" >&2
  fi
  printf '%s\n' "$line"
done < <(set +e; "${build[@]}" 2>&1; echo "exit status $?") >"$log"
last="$(tail -n 1 "$log")"
status="${last#exit status }"
[ "$tty" = 1 ] && [ "$steps" -gt 0 ] && printf '\r\033[K' >&2
if [ "$status" != 0 ]; then
  sed '$d' "$log" >&2
  echo "framlet: the build failed (the output is above)" >&2
  exit 1
fi
if [ "$steps" -gt 0 ]; then
  elapsed=$(( (${EPOCHREALTIME/./} - ${started/./}) / 100000 ))
  echo "Built framlet in $((elapsed / 10)).$((elapsed % 10)) s ($steps steps; the full output is in $log)" >&2
fi
