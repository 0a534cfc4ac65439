#!/usr/bin/env bash
# Builds Pindrel and writes a screenshot of each workbench into docs/screenshots (a double-density
# phone, headless, a fresh data folder; one of the starter backgrounds serves as the photo).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${BUILD_PACKAGES[@]}"
cmake --preset debug >/dev/null
cmake --build --preset debug --target pindrel
mkdir -p docs/screenshots
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp build/debug/resources/iphone_retina/backgrounds/14-misty_forest.jpg "$work/photo.jpg"
(cd "$work" && "$OLDPWD/build/debug/app/pindrel" --headless --device iphone-retina --data-dir data \
    --pictures-dir Pictures --script "$OLDPWD/tests/workbench/scenarios/workbenches.scenario")
cp "$work"/workbench-*.png docs/screenshots/
ls docs/screenshots/workbench-*.png
