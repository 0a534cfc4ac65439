"""Rewrites every source of the demo content (the SVG files next to this folder) from these scripts.

The demo content is what the reference content server serves on a fresh machine: four packages
(two of backgrounds, one of screen frames, one of decorations), the ads archive's banners and the
help page's pictures. The scripts use fixed random seeds, so running them again gives the same files.
They share the seed's helpers (art/seed/generator/svgkit.py) and keep to SVG Tiny 1.2, which Qt SVG
renders at build time (art/demo/CMakeLists.txt).

    python3 art/demo/generator/make_all.py
"""
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches

import night_sky, paper_ink, travel_frames, doodle_stickers, banners, help_pictures

for module in (night_sky, paper_ink, travel_frames, doodle_stickers, banners, help_pictures):
    module.main()
