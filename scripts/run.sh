#!/usr/bin/env bash
# Installs what is missing, builds and runs Pindrel in a window. Arguments go to the application.
# Unless they name a --content-server of their own, the reference content server runs on loopback
# with the demo content while Pindrel runs, so that downloads work on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${BUILD_PACKAGES[@]}"
cmake --preset debug >/dev/null
cmake --build --preset debug --target pindrel content-server pindrel_demo_content
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && " $* " != *" --headless "* ]]; then
  cat >&2 <<'MESSAGE'
There is no display to open Pindrel's window on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Run it from a desktop session, or headless with a script of steps, for example:

  build/debug/app/pindrel --headless --device iphone-retina --data-dir /tmp/pindrel-data \
      --script tests/workbench/scenarios/first-launch.scenario
MESSAGE
  exit 1
fi

for argument in "$@"; do
  if [[ "$argument" == "--content-server" || "$argument" == --content-server=* ]]; then
    exec build/debug/app/pindrel "$@"
  fi
done

# The push registrations the server receives are kept with the user's data, else in a temporary folder.
push_log_dir="${XDG_DATA_HOME:-$HOME/.local/share}/Pindrel/content-server"
mkdir -p "$push_log_dir" 2>/dev/null || push_log_dir=$(mktemp -d)
server_dir=$(mktemp -d)
server_pid=""
stop_server() {
  if [[ -n "$server_pid" ]]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$server_dir"
}
trap stop_server EXIT

build/debug/tools/content-server/content-server --host 127.0.0.1 --port 0 --port-file "$server_dir/port" \
  --content build/debug/content/demo --push-log "$push_log_dir/push-registrations.log" &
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

status=0
build/debug/app/pindrel --content-server "http://127.0.0.1:$(cat "$server_dir/port")" "$@" || status=$?
exit "$status"
