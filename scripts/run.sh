#!/usr/bin/env bash
# Installs what is missing, builds and runs Pindrel in a window. Arguments go to the application.
# Unless they name a --content-server of their own, the reference content server runs on loopback
# with the demo content while Pindrel runs, so that downloads work on a fresh machine.
#
# Without a display (neither DISPLAY nor WAYLAND_DISPLAY set) it runs the demo tour headlessly
# instead: a wallpaper made from a fresh first launch on, with a screenshot of every step, all in
# ./pindrel-tour/<date-time>/ of the folder it was started from. --device and --content-server
# still go to the application; --headless with a --script of your own runs that script instead.
#
# PINDREL_BUILD_DIR=FOLDER runs an existing build tree as it is, installing and building nothing.
set -euo pipefail
started_in="$PWD"
cd "$(dirname "$0")/.."
top="$PWD"

if [[ -n "${PINDREL_BUILD_DIR:-}" ]]; then
  build="$(cd "$started_in" && cd "$PINDREL_BUILD_DIR" && pwd)"
else
  source scripts/packages.sh
  install_packages "${BUILD_PACKAGES[@]}"
  cmake --preset debug >/dev/null
  cmake --build --preset debug --target pindrel content-server pindrel_demo_content
  build="$top/build/debug"
fi
pindrel="$build/app/pindrel"
tour_scenarios="$top/tests/workbench/scenarios"

server_pid=""
server_dir=""
stop_server() {
  if [[ -n "$server_pid" ]]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  if [[ -n "$server_dir" ]]; then
    rm -rf "$server_dir"
  fi
}
trap stop_server EXIT

# Starts the reference server with the demo content on a free loopback port, its push
# registrations appended to the file given; sets content_server to its base URL.
start_demo_server() {
  local push_log="$1"
  server_dir=$(mktemp -d)
  "$build/tools/content-server/content-server" --host 127.0.0.1 --port 0 --port-file "$server_dir/port" \
    --content "$build/content/demo" --push-log "$push_log" &
  server_pid=$!
  for _ in $(seq 100); do
    [[ -s "$server_dir/port" ]] && break
    kill -0 "$server_pid" 2>/dev/null || { echo "The content server did not start." >&2; exit 1; }
    sleep 0.1
  done
  if [[ ! -s "$server_dir/port" ]]; then
    echo "The content server did not say which port it listens on." >&2
    exit 1
  fi
  content_server="http://127.0.0.1:$(cat "$server_dir/port")"
}

names_content_server() {
  local argument
  for argument in "$@"; do
    [[ "$argument" == "--content-server" || "$argument" == --content-server=* ]] && return 0
  done
  return 1
}

# A new folder for one tour, in the folder run.sh was started from if it can write there.
make_tour_folder() {
  local stamp parent folder
  stamp=$(date +%Y-%m-%d-%H%M%S)
  parent="$started_in/pindrel-tour"
  if ! mkdir -p "$parent" 2>/dev/null || [[ ! -w "$parent" ]]; then
    parent="${XDG_DATA_HOME:-$HOME/.local/share}/Pindrel/tour"
    mkdir -p "$parent" || return 1
  fi
  folder="$parent/$stamp"
  [[ -e "$folder" ]] && folder="$folder-$$"
  mkdir "$folder" || return 1
  echo "$folder"
}

# The tour needs fresh folders of its own; its steps tap where the device's screen has its buttons.
run_tour() {
  local device="iphone-retina" own_server="" arguments=()
  while (($#)); do
    case "$1" in
      --device) device="${2:-}" ;;
      --content-server) own_server="${2:-}" ;;
      --data-dir|--pictures-dir)
        echo "The tour starts from a first launch in folders of its own: $1 ${2:-} is not used." >&2 ;;
      *) arguments+=("$1"); shift; continue ;;
    esac
    shift 2 || shift
  done
  local steps="$tour_scenarios/tour.scenario"
  [[ "$device" == "ipad" ]] && steps="$tour_scenarios/tour-ipad.scenario"

  local folder
  folder=$(make_tour_folder)
  cp "$build/resources/iphone_retina/backgrounds/14-misty_forest.jpg" "$folder/photo.jpg"
  if [[ -n "$own_server" ]]; then
    content_server="$own_server"
  else
    start_demo_server "$folder/push-registrations.log"
  fi

  echo "There is no display: Pindrel runs its demo tour headlessly in $folder"
  local status=0
  (cd "$folder" && "$pindrel" --headless --device "$device" --data-dir data --pictures-dir Pictures \
      --content-server "$content_server" "${arguments[@]}" --script "$steps") || status=$?
  if ((status != 0)); then
    echo "The tour stopped at the step shown above (status $status); what it made so far is in $folder" >&2
    exit "$status"
  fi

  local wallpaper
  wallpaper=$(find "$folder/Pictures/Pindrel" -name '*.png' -print -quit 2>/dev/null || true)
  if [[ -z "$wallpaper" ]]; then
    echo "The tour ran to its end but saved no wallpaper into $folder/Pictures/Pindrel." >&2
    exit 1
  fi
  local shots=("$folder"/[0-9][0-9]-*.png)
  echo "The wallpaper it made: $wallpaper"
  echo "A screenshot of each step (${#shots[@]}, $(basename "${shots[0]}") to $(basename "${shots[-1]}")): $folder"
}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && " $* " != *" --headless "* ]]; then
  run_tour "$@"
  exit 0
fi

if names_content_server "$@"; then
  exec "$pindrel" "$@"
fi

# The push registrations the server receives are kept with the user's data, else in a temporary folder.
push_log_dir="${XDG_DATA_HOME:-$HOME/.local/share}/Pindrel/content-server"
mkdir -p "$push_log_dir" 2>/dev/null || push_log_dir=$(mktemp -d)
start_demo_server "$push_log_dir/push-registrations.log"

status=0
"$pindrel" --content-server "$content_server" "$@" || status=$?
exit "$status"
