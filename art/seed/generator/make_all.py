"""Rewrites every seed picture source (the SVG files next to this folder) from these scripts.

The scripts use fixed random seeds, so running them again gives the same files. Qt SVG renders the
results at build time (art/CMakeLists.txt); keep to SVG Tiny 1.2: no filters, masks, clip paths or
patterns, which Qt ignores.

    python3 art/seed/generator/make_all.py
"""
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches

import skies, patterns, scenes, screen_frames, band_frames, notes, bubbles, stickers

for module in (skies, patterns, scenes, screen_frames, band_frames, notes, bubbles, stickers):
    module.main()
