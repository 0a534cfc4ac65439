#!/usr/bin/env bash
# Builds Pindrel and the toolkit gallery and writes the documentation's screenshots into
# docs/screenshots: each workbench of the application, the download, About and Help screens, and
# each kind of toolkit screen (a double-density phone, headless, fresh data folders; one of the
# starter backgrounds serves as the photo).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${BUILD_PACKAGES[@]}"
cmake --preset debug >/dev/null
cmake --build --preset debug --target pindrel pindrel_gallery content-server pindrel_demo_content
mkdir -p docs/screenshots
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
top="$PWD"

cp build/debug/resources/iphone_retina/backgrounds/14-misty_forest.jpg "$work/photo.jpg"
(cd "$work" && "$top/build/debug/app/pindrel" --headless --device iphone-retina --data-dir app-data \
    --pictures-dir Pictures --script "$top/tests/workbench/scenarios/workbenches.scenario")
cp "$work"/workbench-*.png docs/screenshots/

# A composition with two edited notes and a sticker: on the photo workbench with the palette open,
# in the preview, and the picture it saved.
(cd "$work" && "$top/build/debug/app/pindrel" --headless --device iphone-retina --data-dir decorations-data \
    --pictures-dir decorations-pictures --script "$top/tests/workbench/scenarios/decorations.scenario")
cp "$work"/workbench-decorations.png "$work"/preview-decorations.png docs/screenshots/
find "$work/decorations-pictures" -name '*.png' -exec cp {} docs/screenshots/saved-decorations.png \;

# The download screen: the demo content, with one package stalled half way to show its progress.
build/debug/tools/content-server/content-server --port 0 --port-file "$work/port" \
    --fault pindrel/resources/iphone_retina/paper-and-ink.zip=stall &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
(cd "$work" && "$top/build/debug/app/pindrel" --headless --device iphone-retina --data-dir download-data \
    --pictures-dir Pictures --content-server "http://127.0.0.1:$(cat "$work/port")" \
    --script "$top/tests/packages/scenarios/download-screen.scenario")
kill "$server"
cp "$work"/download-*.png docs/screenshots/

# About with the demo content's banners, and the demo help page.
rm -f "$work/port"
build/debug/tools/content-server/content-server --port 0 --port-file "$work/port" &
server=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
(cd "$work" && "$top/build/debug/app/pindrel" --headless --device iphone-retina --data-dir info-data \
    --pictures-dir Pictures --content-server "http://127.0.0.1:$(cat "$work/port")" \
    --script "$top/tests/workbench/scenarios/about-and-help.scenario")
kill "$server"
cp "$work"/about.png "$work"/help.png docs/screenshots/

(cd docs/screenshots && "$top/build/debug/tests/pindrel_gallery" --headless --device iphone-retina \
    --data-dir "$work/gallery-data" --script "$top/tests/host/scenarios/gallery.scenario")
ls docs/screenshots/*.png
