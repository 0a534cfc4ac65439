#!/usr/bin/env bash
# What an idle desktop window costs: pindrel_demo in a real X window (Xvfb), left alone after
# starting, should not wake up at all but once a minute, when the status bar's clock turns. Prints
# the context switches and the CPU time of a quiet spell, for the main thread and for all threads,
# and how many minutes turned in it. A figure to read, never a pass or fail.
# usage: bench/desktop_idle.sh [PINDREL_DEMO] [QUIET_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

demo=${1:-build/debug/tests/pindrel_demo}
quiet=${2:-5}
settle=2
for program in Xvfb "$demo"; do
  command -v "$program" >/dev/null || { echo "missing: $program (scripts/packages.sh test; build pindrel_demo)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=""
demo_pid=""
cleanup() {
  set +e # a killed process's status must not stop the cleaning
  local pid
  for pid in $demo_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
display=":$(tr -d '\n' <"$work/display")"

mkdir -p "$work/data" "$work/pictures"
DISPLAY=$display QT_QPA_PLATFORM=xcb "$demo" --data-dir "$work/data" --pictures-dir "$work/pictures" \
  >"$work/demo.log" 2>&1 &
demo_pid=$!
sleep "$settle"
kill -0 "$demo_pid" 2>/dev/null || { echo "the demo ended:" >&2; cat "$work/demo.log" >&2; exit 1; }

# Voluntary and involuntary switches of one thread's status file.
switches() {
  [ -r "$1" ] || { echo 0; return; } # a thread that has just ended
  awk '/^(non)?voluntary_ctxt_switches/ { sum += $2 } END { print sum + 0 }' "$1"
}
all_switches() {
  local total=0 status
  for status in /proc/"$demo_pid"/task/*/status; do
    total=$((total + $(switches "$status")))
  done
  echo "$total"
}
# User and system time of the whole process, in clock ticks (fields 14 and 15 after the name).
cpu_ticks() {
  sed 's/^.*) //' /proc/"$demo_pid"/stat | awk '{ print $12 + $13 }'
}

ticks_per_second=$(getconf CLK_TCK)

# Prints what the quiet spell that follows costs, under a heading.
measure_quiet_spell() {
  local main_before all_before cpu_before started
  started=$(date +%s)
  main_before=$(switches /proc/"$demo_pid"/status)
  all_before=$(all_switches)
  cpu_before=$(cpu_ticks)
  sleep "$quiet"
  echo "$1"
  local threads
  threads=$(ls /proc/"$demo_pid"/task | wc -l)
  echo "  context switches, main thread: $(( $(switches /proc/"$demo_pid"/status) - main_before ))"
  echo "  context switches, all ${threads} threads: $(( $(all_switches) - all_before ))"
  echo "  CPU time: $(( ($(cpu_ticks) - cpu_before) * 1000 / ticks_per_second )) ms"
  # The counters are read between the two dates, so every minute that turned while they ran counts.
  echo "  minutes turned (a status bar wake-up each): $(( $(date +%s) / 60 - started / 60 ))"
}

measure_quiet_spell "idle for ${quiet} s, ${settle} s after the start:"

# Once more after a page was dragged and has settled: the frames and timers of the animation must
# all have stopped.
if command -v xdotool >/dev/null; then
  window=$(DISPLAY=$display timeout 10 xdotool search --sync --onlyvisible --pid "$demo_pid" | tail -n 1)
  drag=(mousemove --sync --window "$window" 500 400 mousedown 1)
  for x in 460 420 380 340 300 260 220 180 140 100; do
    drag+=(sleep 0.02 mousemove --window "$window" "$x" 400)
  done
  DISPLAY=$display xdotool "${drag[@]}" mouseup 1
  sleep "$settle"
  grep -qx 'page 2' "$work/demo.log" || echo "(the drag did not turn the page)"
  measure_quiet_spell "idle for ${quiet} s, ${settle} s after a page drag:"
fi
