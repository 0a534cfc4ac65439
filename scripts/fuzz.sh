#!/usr/bin/env bash
# Fuzzes one target, or each in turn, for a given time:
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   scripts/fuzz.sh all SECONDS [libFuzzer options...]     (SECONDS for each target)
# Targets are the files fuzz/*.cpp other than FuzzFolder.cpp (package_list, package_archive, ...).
# Builds the "fuzz" preset in build/fuzz. What the fuzzer finds new goes to build/fuzz/corpus/TARGET
# (the seeds in fuzz/corpus/TARGET are only read); a crash is written to build/fuzz/crashes/TARGET/
# and ends the run with a failure. Keep a crash as fuzz/corpus/TARGET/regression-<what> once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: $0 TARGET|all SECONDS [libFuzzer options...]" >&2
  echo "targets: $(all_targets | tr '\n' ' ')" >&2
  exit 2
}

all_targets() {
  for source in fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    [ "$name" = FuzzFolder ] || echo "$name"
  done
}

[ $# -ge 2 ] || usage
which_target=$1
seconds=$2
shift 2
[[ "$seconds" =~ ^[0-9]+$ ]] || usage
if [ "$which_target" = all ]; then
  targets=$(all_targets)
else
  [[ " $(all_targets | tr '\n' ' ') " == *" $which_target "* ]] || usage
  targets=$which_target
fi

bash scripts/packages.sh sanitizer
cmake --preset fuzz >/dev/null
for target in $targets; do
  cmake --build --preset fuzz --target "fuzz_$target"
done

# Leaks inside system libraries are known (see the file); UBSan findings stop at once. The targets'
# temporary files go to memory when it can, as each input is written and read back.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# Qt's picture readers warn about every broken input; the fuzzer only needs to hear of crashes.
export QT_LOGGING_RULES="qt.gui.imageio*=false"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=$(mktemp -d /dev/shm/pindrel-fuzz.XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi

# The tokens of each input's format: the libraries that parse them are not instrumented, so the
# fuzzer cannot find the tokens by itself.
dictionary_of() {
  case "$1" in
    package_archive|ads_installation) echo fuzz/dictionaries/zip.dict ;;
    picture|thumbnail) echo fuzz/dictionaries/picture.dict ;;
    property_list|string_table) echo fuzz/dictionaries/plist.dict ;;
    package_list) echo fuzz/dictionaries/json.dict ;;
  esac
}

for target in $targets; do
  corpus=build/fuzz/corpus/$target
  dictionary=$(dictionary_of "$target")
  crashes=build/fuzz/crashes/$target
  mkdir -p "$corpus" "$crashes"
  echo "== $target for ${seconds}s"
  "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 ${dictionary:+-dict="$dictionary"} \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$@" "$corpus" "fuzz/corpus/$target"
done
