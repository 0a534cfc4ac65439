#!/usr/bin/env bash
# Builds the toolkit gallery and writes a screenshot of each kind of screen into docs/screenshots
# (a double-density phone, headless).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${BUILD_PACKAGES[@]}"
cmake --preset debug >/dev/null
cmake --build --preset debug --target pindrel_gallery
mkdir -p docs/screenshots
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
(cd docs/screenshots && ../../build/debug/tests/pindrel_gallery --headless --device iphone-retina \
    --data-dir "$data" --script ../../tests/host/scenarios/gallery.scenario)
ls docs/screenshots/toolkit-*.png
