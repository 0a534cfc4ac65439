#!/usr/bin/env bash
# Installs what is missing, builds and runs Pindrel. Arguments go to the application.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${BUILD_PACKAGES[@]}"
cmake --preset debug >/dev/null
cmake --build --preset debug --target pindrel
exec build/debug/app/pindrel "$@"
