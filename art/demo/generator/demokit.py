"""The seed's SVG helpers (art/seed/generator/svgkit.py), writing into the demo content's source
folders instead: art/demo/<package>/<kind>/NAME.svg."""
import os, sys

sys.dont_write_bytecode = True  # keep the source tree free of caches

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(os.path.dirname(DEMO), "seed", "generator"))

from svgkit import *  # noqa: F401,F403 (n, lin, rad, doc, paths, colours, ridge, star_points, math, random)

SANS = "DejaVu Sans"
SERIF = "DejaVu Serif"

def write(folder, name, text):
    """folder is relative to art/demo ("night-sky/backgrounds")."""
    path = os.path.join(DEMO, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "w") as f:
        f.write(text)

def text(x, y, content, size, fill, family=SANS, weight="normal", anchor="start", extra=""):
    return (f'<text x="{n(x)}" y="{n(y)}" font-family="{family}" font-size="{n(size)}" font-weight="{weight}" '
            f'text-anchor="{anchor}" fill="{fill}"{extra}>{content}</text>')

def stars(rng, count, x0, y0, x1, y1, rmin=0.3, rmax=1.0, colours=("#ffffff", "#fff4e0", "#dde6ff"), fade=None):
    """Small round stars; fade(y) scales their opacity by height."""
    out = []
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        op = rng.uniform(0.35, 0.95) * (fade(y) if fade else 1)
        out.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(rng.uniform(rmin, rmax))}" fill="{rng.choice(colours)}" '
                   f'fill-opacity="{n(op)}"/>')
    return out
