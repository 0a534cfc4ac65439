#!/usr/bin/env bash
# Installs what is missing, builds and runs Pindrel in a window. Arguments go to the application
# ("--device=ipad" is taken as "--device ipad"). Unless they name a --content-server of their own,
# the reference content server runs on loopback with the demo content while Pindrel runs, so that
# downloads work on a fresh machine.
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
source scripts/demo-server.sh

# Pindrel takes "--name value" only.
arguments=()
for argument in "$@"; do
  if [[ "$argument" == --?*=* ]]; then
    arguments+=("${argument%%=*}" "${argument#*=}")
  else
    arguments+=("$argument")
  fi
done
set -- "${arguments[@]}"

if [[ -n "${PINDREL_BUILD_DIR:-}" ]]; then
  build="$(cd "$started_in" && cd "$PINDREL_BUILD_DIR" && pwd)"
  for made in app/pindrel tools/content-server/content-server content/demo/pindrel; do
    if [[ ! -e "$build/$made" ]]; then
      echo "$build has no $made: build the targets pindrel, content-server and pindrel_demo_content there." >&2
      exit 1
    fi
  done
else
  source scripts/packages.sh
  install_packages "${BUILD_PACKAGES[@]}"
  cmake --preset debug >/dev/null
  cmake --build --preset debug --target pindrel content-server pindrel_demo_content
  build="$top/build/debug"
fi
pindrel="$build/app/pindrel"
tour_scenarios="$top/tests/workbench/scenarios"

# The content server never outlives this script, however it ends (Ctrl+C included).
server_dir=""
clean_up() {
  stop_demo_server
  if [[ -n "$server_dir" ]]; then
    rm -rf "$server_dir"
  fi
}
trap clean_up EXIT

# Starts the reference server with the demo content, its push registrations appended to the file
# given; sets content_server to its base URL.
start_server() {
  server_dir=$(mktemp -d)
  start_demo_server "$build" "$server_dir" --push-log "$1"
  content_server="$demo_server_url"
}

# has_argument NAME ARGUMENTS...: whether NAME is one of the arguments.
has_argument() {
  local name="$1" argument
  shift
  for argument in "$@"; do
    [[ "$argument" == "$name" ]] && return 0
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
  local device="iphone-retina" own_server="" passed=()
  while (($#)); do
    case "$1" in
      --device) device="${2:-}" ;;
      --content-server) own_server="${2:-}" ;;
      --data-dir|--pictures-dir)
        echo "The tour starts from a first launch in folders of its own: $1 ${2:-} is not used." >&2 ;;
      *) passed+=("$1"); shift; continue ;;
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
    start_server "$folder/push-registrations.log"
  fi

  echo "There is no display: Pindrel runs its demo tour headlessly in $folder"
  local status=0
  (cd "$folder" && "$pindrel" --headless --device "$device" --data-dir data --pictures-dir Pictures \
      --content-server "$content_server" "${passed[@]}" --script "$steps") || status=$?
  if ((status == 2)); then
    rm -rf "$folder"
    echo "Pindrel did not take the arguments given to scripts/run.sh (see above); the tour did not start." >&2
    exit 2
  fi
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

# A notification goes to the Pindrel that is running: nothing to start for it.
if has_argument --notify "$@"; then
  exec "$pindrel" "$@"
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]] && ! has_argument --headless "$@"; then
  run_tour "$@"
  exit 0
fi

if has_argument --content-server "$@"; then
  exec "$pindrel" "$@"
fi

# The push registrations the server receives are kept with the user's data, else in a temporary folder.
push_log_dir="${XDG_DATA_HOME:-$HOME/.local/share}/Pindrel/content-server"
mkdir -p "$push_log_dir" 2>/dev/null || push_log_dir=$(mktemp -d)
start_server "$push_log_dir/push-registrations.log"

status=0
"$pindrel" --content-server "$content_server" "$@" || status=$?
exit "$status"
