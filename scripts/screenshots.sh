#!/usr/bin/env bash
# Builds Pindrel and the toolkit gallery and writes the documentation's screenshots into
# docs/screenshots: every screen a person meets in the application (most from the tour that
# scripts/run.sh runs without a display), a tablet's workbenches, and each kind of toolkit screen
# (a double-density phone unless said, headless, fresh data folders; one of the starter backgrounds
# serves as the photo).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/demo-server.sh
install_packages "${BUILD_PACKAGES[@]}"
cmake --preset debug >/dev/null
cmake --build --preset debug --target pindrel pindrel_gallery content-server pindrel_demo_content
top="$PWD"
build="$top/build/debug"
shots="$top/docs/screenshots"
mkdir -p "$shots"
work="$(mktemp -d)"

trap 'stop_demo_server; rm -rf "$work"' EXIT

# Runs a scenario headless in the work folder with data and Pictures folders named after NAME;
# further arguments go to pindrel.
run_scenario() {
  local name="$1" scenario="$2"
  shift 2
  (cd "$work" && "$build/app/pindrel" --headless --data-dir "$name-data" --pictures-dir "$name-pictures" "$@" \
      --script "$top/$scenario")
}

cp "$build/resources/iphone_retina/backgrounds/14-misty_forest.jpg" "$work/photo.jpg"

# The tour as a person without a display runs it, on a phone and on a tablet; the screens no other
# scenario shows come from it. Standard input: lines of a tour screenshot and its name here.
tour_shots() {
  local device="$1" tour step name
  rm -rf "$work/pindrel-tour"
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY PINDREL_BUILD_DIR="$build" "$top/scripts/run.sh" --device "$device" \
      </dev/null)
  tour=$(find "$work/pindrel-tour" -mindepth 1 -maxdepth 1 -type d -print -quit)
  while read -r step name; do
    cp "$tour/$step.png" "$shots/$name.png"
  done
}
tour_shots iphone-retina <<'STEPS'
01-first-launch setting-up
04-background-picker background-picker
06-frame-picker frame-picker
10-decoration-palette decoration-palette
12-decoration-menu decoration-menu
14-note-edited note-editor
17-saved save-alert
STEPS
tour_shots ipad <<'STEPS'
05-frame-workbench workbench-ipad
15-note-and-sticker workbench-ipad-photo
16-preview preview-ipad
STEPS

run_scenario workbenches tests/workbench/scenarios/workbenches.scenario --device iphone-retina
cp "$work"/workbench-{background,frame,photo}.png "$shots/"

# A composition with two edited notes and a sticker: on the photo workbench with the palette open,
# in the preview, and the picture it saved.
run_scenario decorations tests/workbench/scenarios/decorations.scenario --device iphone-retina
cp "$work"/workbench-decorations.png "$work"/preview-decorations.png "$shots/"
find "$work/decorations-pictures" -name '*.png' -exec cp {} "$shots/saved-decorations.png" \;

# The download screen: the demo content, with one package stalled half way to show its progress.
start_demo_server "$build" "$work" --fault pindrel/resources/iphone_retina/paper-and-ink.zip=stall
run_scenario download tests/packages/scenarios/download-screen.scenario --device iphone-retina \
    --content-server "$demo_server_url"
stop_demo_server
cp "$work"/download-*.png "$shots/"

# About with the demo content's banners, and the demo help page.
start_demo_server "$build" "$work"
run_scenario info tests/workbench/scenarios/about-and-help.scenario --device iphone-retina \
    --content-server "$demo_server_url"
stop_demo_server
cp "$work"/about.png "$work"/help.png "$shots/"

(cd "$shots" && "$build/tests/pindrel_gallery" --headless --device iphone-retina \
    --data-dir "$work/gallery-data" --script "$top/tests/host/scenarios/gallery.scenario")
ls "$shots"/*.png
