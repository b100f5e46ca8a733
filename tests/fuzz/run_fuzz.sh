#!/usr/bin/env bash
# Runs the picture fuzz target for a fixed number of inputs from a fixed
# seed, starting from a copy of the committed corpus, and fails on any
# sanitizer report from our own code, also one from a forked child.
# Usage: run_fuzz.sh FUZZER CORPUS ARTIFACT-FOLDER RUNS SOURCE-FOLDER
set -euo pipefail
fuzzer="$1" corpus="$2" artifacts="$3" runs="$4" sources="$5"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/framlet-fuzz-run-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artifacts" "$scratch/found" "$scratch/reports" "$scratch/tmp"
# The target's input file too, should the run end before it can remove it.
export TMPDIR="$scratch/tmp"

# The loader draws metafiles in a forked child and takes the child's failure
# for an invalid picture, so a sanitizer report there would pass unseen:
# every process writes its reports to a file of its own instead.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:log_path=$scratch/reports/report"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:log_path=$scratch/reports/report"
# The same inputs in the same order on every run: Qt's hash seed fixed,
# addresses not randomised (where the system allows it), no rereading of the
# corpus folder on a timer, and none of the mutations drawn from compared
# values, which include addresses and so differ between runs. Leaks are
# checked once at the end instead of after each input, which would repeat
# inputs depending on the timing of Qt's threads.
export QT_HASH_SEED=0
fixed=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  fixed=(setarch "$(uname -m)" -R)
else
  echo "note: address randomisation cannot be turned off here; the inputs tried may differ from run to run"
fi

# New inputs go to the first folder; the corpus is only read. -timeout is
# far above the loader's own 3-second bound on a metafile, so only a real
# hang trips it.
status=0
"${fixed[@]}" "$fuzzer" -seed=1 -runs="$runs" -reload=0 -use_cmp=0 -use_memmem=0 -detect_leaks=0 \
  -max_len=8192 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$artifacts/" \
  "$scratch/found" "$corpus" || status=$?

# A report is ours when the first frame outside the sanitizer runtime, the
# C and C++ runtimes and the system's headers is in our sources (a UBSan
# report always is: only our code is instrumented). A crash inside libwmf
# or libemf2svg in the child, or the child running out of the memory it is
# allowed, is what the child is there for: it is listed, not failed.
runtime='libasan|libubsan|liblsan|libclang_rt|compiler-rt|libsanitizer|__interceptor_|__asan|__sanitizer|__ubsan|__lsan| in malloc | in calloc | in realloc | in operator new|/libc\.so|/libstdc\+\+|/libm\.so|/libgcc_s|sysdeps/|nptl/|stdlib/|string/|libio/|signal/|/usr/include/|/include/c\+\+/'
limits='out-of-memory|out of memory|allocation-size-too-big|failed to allocate|Failed to mmap'
ours=0
for report in "$scratch"/reports/*; do
  [ -e "$report" ] || continue
  first="$(grep -E '^ +#[0-9]+ ' "$report" | grep -Ev "$runtime" | head -n 1 || true)"
  if grep -q 'runtime error:' "$report" || { [[ "$first" == *"$sources/"* ]] && ! grep -Eq "$limits" "$report"; }; then
    echo "=== sanitizer report from our code: $(basename "$report")"
    cat "$report"
    ours=1
  else
    echo "=== contained in a child: $(grep -m1 -E 'ERROR|SUMMARY' "$report" || true)"
    echo "    ${first:-(no frame outside the runtime)}"
  fi
done
if [ "$status" -ne 0 ]; then
  echo "fuzz run failed (exit status $status); the input is in $artifacts"
  exit "$status"
fi
[ "$ours" -eq 0 ]
