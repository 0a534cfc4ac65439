#!/usr/bin/env bash
# Installs what is missing, builds and runs Pindrel in a window. Arguments go to the application.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${BUILD_PACKAGES[@]}"
cmake --preset debug >/dev/null
cmake --build --preset debug --target pindrel
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && " $* " != *" --headless "* ]]; then
  cat >&2 <<'MESSAGE'
There is no display to open Pindrel's window on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Run it from a desktop session, or headless with a script of steps, for example:

  build/debug/app/pindrel --headless --device iphone-retina --data-dir /tmp/pindrel-data \
      --script tests/workbench/scenarios/first-launch.scenario
MESSAGE
  exit 1
fi
exec build/debug/app/pindrel "$@"
