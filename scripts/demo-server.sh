# shellcheck shell=bash
# The reference content server on a free loopback port, for the scripts that run Pindrel over a
# build tree. Sourced by run.sh and screenshots.sh.

demo_server_pid=""
demo_server_url=""  # set by start_demo_server, read by the scripts that source this one

# start_demo_server BUILD FOLDER [SERVER OPTIONS...]: serves BUILD's demo content, with its port
# file in FOLDER; sets demo_server_url.
start_demo_server() {
  local build="$1" folder="$2"
  shift 2
  rm -f "$folder/port"
  "$build/tools/content-server/content-server" --host 127.0.0.1 --port 0 --port-file "$folder/port" \
    --content "$build/content/demo" "$@" &
  demo_server_pid=$!
  local _
  for _ in $(seq 100); do
    [[ -s "$folder/port" ]] && break
    kill -0 "$demo_server_pid" 2>/dev/null || { echo "The content server did not start." >&2; exit 1; }
    sleep 0.1
  done
  if [[ ! -s "$folder/port" ]]; then
    echo "The content server did not say which port it listens on." >&2
    exit 1
  fi
  demo_server_url="http://127.0.0.1:$(cat "$folder/port")"
}

stop_demo_server() {
  if [[ -n "$demo_server_pid" ]]; then
    kill "$demo_server_pid" 2>/dev/null || true
    wait "$demo_server_pid" 2>/dev/null || true
    demo_server_pid=""
  fi
}
