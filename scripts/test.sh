#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
# CI sets PINDREL_WERROR=1 so that a warning fails the build.
cmake --preset debug -DCMAKE_COMPILE_WARNING_AS_ERROR="${PINDREL_WERROR:-0}"
cmake --build --preset debug
ctest --preset debug "$@"
