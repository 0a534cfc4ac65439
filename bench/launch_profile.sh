#!/usr/bin/env bash
# Where a launch's time goes: perf samples (with DWARF call stacks) of RUNS launches of each case,
# pinned to one core, put into phases by bench/launch_phases.py. The cases are launch_bench's:
# floor (a bare Qt GUI process), warm (seeded data, "draw\nquit") and first (a fresh data folder,
# "wait 0.5\ndraw\nquit"). Figures to read, never a pass/fail; perf's own cost makes every phase
# a little longer than in launch_bench.
# usage: [KEEP=1] bench/launch_profile.sh [BUILD_DIR] [CPU] [RUNS]   (perf: apt-get install linux-perf;
#        KEEP=1 leaves the recordings in /tmp for launch_phases.py --detail PHASE)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
cpu=${2:-9}
runs=${3:-20}
app=$build/app/pindrel
floor=$build/bench/launch_floor
for program in perf python3 "$app" "$floor"; do
  command -v "$program" >/dev/null || { echo "missing: $program" >&2; exit 2; }
done

work=$(mktemp -d /tmp/pindrel-launch-profile-XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/runtime" "$work/pictures"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
printf 'draw\nquit\n' >"$work/warm.txt"
printf 'wait 0.5\ndraw\nquit\n' >"$work/first.txt"
headless=(--headless --device iphone-retina --pictures-dir "$work/pictures")
"$app" "${headless[@]}" --data-dir "$work/warm-data" --script "$work/first.txt" >/dev/null 2>&1

# One perf recording of RUNS launches; only the launched program's own threads are counted.
profile() {
  local name=$1 program=$2
  shift 2
  perf record -q -e cpu-clock -F 2000 --call-graph dwarf,65528 -o "$work/$name.data" -- \
    taskset -c "$cpu" bash -c "$*" >/dev/null 2>&1
  perf script -i "$work/$name.data" --comms "$program" -F comm,tid,time,period,ip,sym,dso 2>/dev/null \
    >"$work/$name.txt"
  echo "== $name: $runs runs pinned to cpu $cpu, CPU time a run by phase"
  python3 bench/launch_phases.py "$work/$name.txt" "$runs"
}

loop="for i in \$(seq $runs); do"
profile floor launch_floor "$loop $floor; done"
profile warm pindrel "$loop $app ${headless[*]} --data-dir $work/warm-data --script $work/warm.txt; done"
profile first pindrel "$loop rm -rf $work/first-data; $app ${headless[*]} --data-dir $work/first-data \
  --script $work/first.txt; done"
