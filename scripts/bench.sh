#!/usr/bin/env bash
# Builds the release preset with the benchmarks (build/release), runs the whole suite and prints
# one table: each figure, ours beside its anchor measured in the same run, the ratio, the goal.
# Figures to read, never a pass/fail. Single-core figures run pinned to one core (--cpu).
#
# usage: scripts/bench.sh [--quick] [--runs N] [--cpu N] [--out FOLDER] [--no-build]
#   --quick     one run with fewer iterations (about a minute); the default is three runs
#   --runs N    how many times the whole suite runs; the table gives medians and ranges
#   --cpu N     the core pinned figures run on (default 9, or the last core this process may use)
#   --out DIR   where the results go (default build/release/bench-results/<date-time>)
#   --no-build  run what build/release holds
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
quick=0
cpu=""
out=""
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1; runs=1 ;;
    --runs) runs=$2; shift ;;
    --cpu) cpu=$2; shift ;;
    --out) out=$2; shift ;;
    --no-build) build=0 ;;
    *) sed -n '2,12p' "$0" >&2; exit 2 ;;
  esac
  shift
done

allowed_cpus() {
  # The cores of this process's affinity list ("0-3,8" -> 0 1 2 3 8).
  local list range
  list=$(awk '/^Cpus_allowed_list/ { print $2 }' /proc/self/status)
  for range in ${list//,/ }; do
    seq "${range%-*}" "${range#*-}"
  done
}
if [ -z "$cpu" ]; then
  cpu=$(allowed_cpus | grep -qx 9 && echo 9 || allowed_cpus | tail -n 1)
fi

build_dir=build/release
bench_dir=$build_dir/bench
targets=(thumbnails_bench seeding_bench drawing_bench launch_bench paging_bench save_bench install_bench
  download_bench merge_bench pindrel)
if [ "$build" = 1 ]; then
  source scripts/packages.sh
  install_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  cmake --preset release >/dev/null
  cmake --build "$build_dir" --target "${targets[@]}" -- -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))"
fi

out=${out:-$build_dir/bench-results/$(date +%Y%m%d-%H%M%S)}
mkdir -p "$out"
log="$out/bench.log"
: >"$log"

if [ "$quick" = 1 ]; then
  launch_runs=8 pages=200 install_iterations=3 download_rounds=3 idle_seconds=3
else
  launch_runs=20 pages=200 install_iterations=9 download_rounds=7 idle_seconds=5
fi

pinned=(taskset -c "$cpu")
# One bench: its name, the JSON file, the command (Google Benchmark writes its JSON itself).
step() {
  local name=$1 json=$2
  shift 2
  printf '  %-11s' "$name"
  local start=$SECONDS
  if "$@" >>"$log" 2>&1; then
    echo " $((SECONDS - start)) s"
  else
    echo " FAILED after $((SECONDS - start)) s (see $log)"
    rm -f "$json"
  fi
}
gbench() {
  local json=$1
  shift
  "$@" --benchmark_out="$json" --benchmark_out_format=json
}

echo "Benchmarks: $runs run(s), pinned figures on cpu $cpu, $(nproc) cores; results in $out"
for run in $(seq "$runs"); do
  dir="$out/run$run"
  mkdir -p "$dir"
  echo "run $run of $runs (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  echo "=== run $run" >>"$log"
  step thumbnails "$dir/thumbnails.json" gbench "$dir/thumbnails.json" "${pinned[@]}" "$bench_dir/thumbnails_bench" \
    --benchmark_filter=side_by_side
  step seeding "$dir/seeding.json" gbench "$dir/seeding.json" "${pinned[@]}" "$bench_dir/seeding_bench"
  step drawing "$dir/drawing.json" gbench "$dir/drawing.json" "${pinned[@]}" "$bench_dir/drawing_bench" \
    --benchmark_filter=ScrollFrame/image_views
  step launch "$dir/launch.json" "$bench_dir/launch_bench" --runs "$launch_runs" --cpu "$cpu" --json "$dir/launch.json"
  step paging "$dir/paging.json" env PINDREL_BENCH_CPU="$cpu" \
    "$bench_dir/paging_bench" --pages "$pages" --benchmark_out="$dir/paging.json" --benchmark_out_format=json
  step save "$dir/save.json" env PINDREL_BENCH_CPU="$cpu" \
    "$bench_dir/save_bench" --benchmark_filter='save/whole|libpng/level1|pinch' \
    --benchmark_out="$dir/save.json" --benchmark_out_format=json
  step install "$dir/install.json" env INSTALL_BENCH_ITERATIONS="$install_iterations" \
    "$bench_dir/install_bench" --benchmark_out="$dir/install.json" --benchmark_out_format=json
  step downloads "$dir/downloads.json" "$bench_dir/download_bench" --rounds "$download_rounds" \
    --benchmark_out="$dir/downloads.json" --benchmark_out_format=json
  step merge "$dir/merge.json" gbench "$dir/merge.json" "${pinned[@]}" "$bench_dir/merge_bench"
  step idle "$dir/idle.txt" sh -c "bench/desktop_idle.sh '$build_dir/app/pindrel' $idle_seconds > '$dir/idle.txt'"
done

echo
python3 bench/bench_table.py "$out" | tee "$out/table.txt"
python3 bench/bench_table.py "$out" --markdown >"$out/table.md" 2>/dev/null || true
