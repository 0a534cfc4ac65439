"""Band frames (320 x 270), stretched over the screen's middle band: their outer edges stay opaque,
because the photo fills the whole band behind them."""
from svgkit import *

W, H = 320, 270

def film_strip():
    win = (12, 34, 296, 202)
    defs = [lin("film", [(0, "#1b1a18"), (0.5, "#10100f"), (1, "#1b1a18")]),
            lin("light", [(0, "#fbf5e6"), (1, "#efe4cc")])]
    x, y, w, h = win
    body = [f'<path d="{rect_path(0, 0, W, H)} {rrect_path(x, y, w, h, 3)}" fill="url(#film)" fill-rule="evenodd"/>']
    # sprocket holes, lit from behind
    for row_y in (10, H - 24):
        for i in range(16):
            hx = 5 + i * 20
            body.append(f'<rect x="{hx}" y="{row_y}" width="10" height="14" rx="2" fill="url(#light)"/>')
    # the edge markings printed on the film
    def seg_digit(ch, ox, oy, s=1.0):
        segs = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc",
                "7": "abc", "8": "abcdefg", "9": "abfgcd", "A": "abcefg"}[ch]
        w_, h_ = 3 * s, 5 * s
        lines = {"a": (0, 0, w_, 0), "b": (w_, 0, w_, h_ / 2), "c": (w_, h_ / 2, w_, h_), "d": (0, h_, w_, h_),
                 "e": (0, h_ / 2, 0, h_), "f": (0, 0, 0, h_ / 2), "g": (0, h_ / 2, w_, h_ / 2)}
        return " ".join(f"M{n(ox + lines[c][0])},{n(oy + lines[c][1])} L{n(ox + lines[c][2])},{n(oy + lines[c][3])}" for c in segs)
    marks = []
    for label, lx in [("14", 30), ("14A", 150), ("15", 268)]:
        cx = lx
        for ch in label:
            marks.append(seg_digit(ch, cx, 26.5))
            cx += 4.6
    for label, lx in [("14", 70), ("15", 232)]:
        cx = lx
        for ch in label:
            marks.append(seg_digit(ch, cx, H - 32.5))
            cx += 4.6
    body.append(f'<path d="{" ".join(marks)}" fill="none" stroke="#e4a33c" stroke-width="0.9" stroke-linecap="round" stroke-opacity="0.9"/>')
    for tx in (120, 190):
        body.append(f'<path d="M{tx},26.5 L{tx + 5},29 L{tx},31.5 Z" fill="#e4a33c" fill-opacity="0.9"/>')
    body.append(f'<rect x="206" y="{H - 31}" width="22" height="2" fill="#e4a33c" fill-opacity="0.7"/>')
    # a faint sheen on the film base
    body.append(f'<path d="{rrect_path(x - 1, y - 1, w + 2, h + 2, 4)} {rrect_path(x, y, w, h, 3)}" fill="#000000" fill-opacity="0.6" fill-rule="evenodd"/>')
    body.append(f'<rect x="0" y="0" width="{W}" height="1" fill="#ffffff" fill-opacity="0.12"/>')
    body.append(f'<rect x="0" y="{H - 1}" width="{W}" height="1" fill="#ffffff" fill-opacity="0.12"/>')
    return doc(W, H, defs, body)

def torn_edge(rng, x0, y0, x1, y1, amp, step=2.5):
    """Points along a line with small torn irregularities, perpendicular to the line."""
    L = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / L, (x1 - x0) / L
    k = int(L / step)
    P = []
    wave_ph = rng.uniform(0, 6.28)
    drift = 0
    for i in range(k + 1):
        t = i / k
        drift = drift * 0.7 + rng.uniform(-amp, amp) * 0.6
        off = drift + amp * 0.8 * math.sin(t * 9 + wave_ph) + amp * 0.5 * math.sin(t * 23 + 2 * wave_ph)
        P.append((x0 + (x1 - x0) * t + nx * off, y0 + (y1 - y0) * t + ny * off))
    return P

def torn_paper():
    rng = random.Random(14)
    # the hole, torn on all four sides, going clockwise
    top = torn_edge(rng, 20, 34, 300, 32, 2.2)
    right = torn_edge(rng, 300, 32, 302, 238, 2.0)
    bottom = torn_edge(rng, 302, 238, 18, 240, 2.2)
    left = torn_edge(rng, 18, 240, 20, 34, 2.0)
    hole = top + right[1:] + bottom[1:] + left[1:-1]
    # the white torn core: a slightly larger irregular outline around the hole
    core = offset_polygon(hole, 3.2, miter=2)
    jag = []
    for i, (x, y) in enumerate(core):
        jag.append((x + rng.uniform(-0.9, 0.9), y + rng.uniform(-0.9, 0.9)))
    defs = [lin("kraft", [(0, "#e2cfad"), (0.5, "#d9c39c"), (1, "#cfb68c")]),
            lin("core", [(0, "#fbf7ee"), (1, "#f1e8d8")])]
    body = [f'<path d="{rect_path(0, 0, W, H)} {poly_path(jag)}" fill="url(#kraft)" fill-rule="evenodd"/>']
    for i in range(900):
        px, py = rng.uniform(0, W), rng.uniform(0, H)
        if 14 < px < 306 and 26 < py < 246:
            continue
        col = "#7a5c34" if rng.random() < 0.7 else "#fff8ea"
        body.append(f'<circle cx="{n(px)}" cy="{n(py)}" r="{n(rng.uniform(0.25, 0.7))}" fill="{col}" fill-opacity="{n(rng.uniform(0.08, 0.25))}"/>')
    for i in range(80):
        px, py = rng.uniform(0, W), rng.uniform(0, H)
        if 12 < px < 308 and 24 < py < 248:
            continue
        a = rng.uniform(0, math.pi); L = rng.uniform(3, 8)
        body.append(f'<path d="M{n(px)},{n(py)} l{n(L * math.cos(a))},{n(L * math.sin(a))}" stroke="#6b4e2a" stroke-opacity="0.15" stroke-width="0.4"/>')
    body.append(f'<path d="{poly_path(jag)} {poly_path(hole)}" fill="url(#core)" fill-rule="evenodd"/>')
    # little fibres sticking out of the torn edge
    fib = []
    for i in range(0, len(hole), 3):
        x, y = hole[i]
        x2, y2 = hole[(i + 1) % len(hole)]
        nx, ny = -(y2 - y), (x2 - x)
        L = math.hypot(nx, ny) or 1
        nx, ny = nx / L, ny / L
        l = rng.uniform(0.6, 2.2)
        fib.append(f"M{n(x)},{n(y)} l{n(-nx * l + rng.uniform(-0.5, 0.5))},{n(-ny * l + rng.uniform(-0.5, 0.5))}")
    body.append(f'<path d="{" ".join(fib)}" stroke="#fbf7ee" stroke-width="0.6" stroke-opacity="0.9" stroke-linecap="round"/>')
    # the shade where the kraft meets the core
    body.append(f'<path d="{poly_path(jag)}" fill="none" stroke="#9c7f55" stroke-width="0.6" stroke-opacity="0.35"/>')
    return doc(W, H, defs, body)

def mitre_sides(x, y, w, h, a, b):
    """The four trapezoids of a mitred frame between insets a and b of the rectangle."""
    ox0, oy0, ox1, oy1 = x + a, y + a, x + w - a, y + h - a
    ix0, iy0, ix1, iy1 = x + b, y + b, x + w - b, y + h - b
    return {"top": [(ox0, oy0), (ox1, oy0), (ix1, iy0), (ix0, iy0)],
            "right": [(ox1, oy0), (ox1, oy1), (ix1, iy1), (ix1, iy0)],
            "bottom": [(ox1, oy1), (ox0, oy1), (ix0, iy1), (ix1, iy1)],
            "left": [(ox0, oy1), (ox0, oy0), (ix0, iy0), (ix0, iy1)]}

def moulding(defs, body, name, x, y, w, h, depth, profile, light):
    """Draws a mitred moulding of the given depth; profile stops run from the outer edge inwards."""
    sides = mitre_sides(x, y, w, h, 0, depth)
    for side, quad in sides.items():
        f = light[side]
        stops = [(t, shade(c, f)) for t, c in profile]
        if side == "top":
            g = lin(f"{name}T", stops, 0, y, 0, y + depth, user=True)
        elif side == "bottom":
            g = lin(f"{name}B", stops, 0, y + h, 0, y + h - depth, user=True)
        elif side == "left":
            g = lin(f"{name}L", stops, x, 0, x + depth, 0, user=True)
        else:
            g = lin(f"{name}R", stops, x + w, 0, x + w - depth, 0, user=True)
        defs.append(g)
        gid = g.split('"')[1]
        body.append(f'<polygon points="{pts(quad)}" fill="url(#{gid})" stroke="url(#{gid})" stroke-width="0.4"/>')
    # the mitre joints
    for (ax, ay), (bx, by) in [((x, y), (x + depth, y + depth)), ((x + w, y), (x + w - depth, y + depth)),
                               ((x + w, y + h), (x + w - depth, y + h - depth)), ((x, y + h), (x + depth, y + h - depth))]:
        body.append(f'<path d="M{n(ax)},{n(ay)} L{n(bx)},{n(by)}" stroke="#000000" stroke-opacity="0.18" stroke-width="0.5"/>')

LIGHT = {"top": 0.12, "left": 0.05, "right": -0.12, "bottom": -0.22}

def gold_ornate():
    depth = 30
    defs, body = [], []
    profile = [(0, "#6e4a12"), (0.05, "#d9b253"), (0.12, "#fff0b0"), (0.22, "#c9973a"), (0.32, "#7f5716"),
               (0.4, "#d3a84c"), (0.52, "#f6dc8a"), (0.64, "#b88630"), (0.76, "#6a4611"), (0.85, "#e2bb62"),
               (0.93, "#fff3c0"), (1, "#8c6320")]
    moulding(defs, body, "gold", 0, 0, W, H, depth, profile, LIGHT)
    defs.append(rad("bead", [(0, "#fff7d0"), (0.45, "#eac66c"), (1, "#7e5a1a")], 0.35, 0.3, 0.7))
    # a row of beads along the moulding
    bead_inset = depth * 0.52
    bx0, by0, bx1, by1 = bead_inset, bead_inset, W - bead_inset, H - bead_inset
    step = 6.2
    def row(x0, y0, x1, y1):
        L = math.hypot(x1 - x0, y1 - y0)
        k = int(L / step)
        return [(x0 + (x1 - x0) * (i + 0.5) / k, y0 + (y1 - y0) * (i + 0.5) / k) for i in range(k)]
    beads = row(bx0 + 14, by0, bx1 - 14, by0) + row(bx1, by0 + 14, bx1, by1 - 14) + row(bx1 - 14, by1, bx0 + 14, by1) + row(bx0, by1 - 14, bx0, by0 + 14)
    for px, py in beads:
        body.append(f'<circle cx="{n(px)}" cy="{n(py)}" r="2.2" fill="url(#bead)"/>')
    # corner rosettes and a shell at the top and bottom middle
    defs.append(rad("boss", [(0, "#fff6cc"), (0.5, "#e3b95a"), (1, "#6e4a12")], 0.4, 0.35, 0.65))
    defs.append(lin("leaf", [(0, "#fff1b5"), (0.5, "#d6a748"), (1, "#7a5416")]))
    def rosette(cx, cy, s):
        out = []
        for k in range(8):
            a = k * 45
            out.append(f'<path d="M{n(cx)},{n(cy)} C{n(cx - 5 * s)},{n(cy - 6 * s)} {n(cx - 3 * s)},{n(cy - 13 * s)} {n(cx)},{n(cy - 15 * s)} C{n(cx + 3 * s)},{n(cy - 13 * s)} {n(cx + 5 * s)},{n(cy - 6 * s)} {n(cx)},{n(cy)} Z" transform="rotate({a} {n(cx)} {n(cy)})" fill="url(#leaf)" stroke="#5e3f0e" stroke-width="0.5" stroke-opacity="0.6"/>')
        out.append(f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(5.5 * s)}" fill="url(#boss)" stroke="#5e3f0e" stroke-width="0.5" stroke-opacity="0.6"/>')
        return out
    c = depth / 2
    for cx, cy in [(c, c), (W - c, c), (W - c, H - c), (c, H - c)]:
        body += rosette(cx, cy, 1.05)
    def shell(cx, cy, flip):
        out = []
        sgn = -1 if flip else 1
        for k in range(7):
            a = -60 + k * 20
            out.append(f'<path d="M{n(cx)},{n(cy)} C{n(cx - 4)},{n(cy - 6 * sgn)} {n(cx - 3)},{n(cy - 13 * sgn)} {n(cx)},{n(cy - 15 * sgn)} C{n(cx + 3)},{n(cy - 13 * sgn)} {n(cx + 4)},{n(cy - 6 * sgn)} {n(cx)},{n(cy)} Z" transform="rotate({a} {n(cx)} {n(cy)})" fill="url(#leaf)" stroke="#5e3f0e" stroke-width="0.5" stroke-opacity="0.6"/>')
        for side in (-1, 1):
            out.append(f'<path d="M{n(cx + side * 10)},{n(cy + 1 * sgn)} C{n(cx + side * 22)},{n(cy + 2 * sgn)} {n(cx + side * 30)},{n(cy - 4 * sgn)} {n(cx + side * 40)},{n(cy + 1 * sgn)} C{n(cx + side * 32)},{n(cy + 4 * sgn)} {n(cx + side * 22)},{n(cy + 6 * sgn)} {n(cx + side * 10)},{n(cy + 4 * sgn)} Z" fill="url(#leaf)" stroke="#5e3f0e" stroke-width="0.5" stroke-opacity="0.6"/>')
        out.append(f'<circle cx="{n(cx)}" cy="{n(cy)}" r="4" fill="url(#boss)" stroke="#5e3f0e" stroke-width="0.5" stroke-opacity="0.6"/>')
        return out
    body += shell(160, 22, False)
    body += shell(160, H - 22, True)
    # the dark lip right at the window
    body.append(f'<path d="{rect_path(depth - 1.2, depth - 1.2, W - 2 * depth + 2.4, H - 2 * depth + 2.4)} {rect_path(depth, depth, W - 2 * depth, H - 2 * depth)}" fill="#3d2a08" fill-opacity="0.55" fill-rule="evenodd"/>')
    return doc(W, H, defs, body)

def wooden_frame():
    rng = random.Random(19)
    depth = 24
    defs, body = [], []
    profile = [(0, "#3a2213"), (0.06, "#7a4a2a"), (0.2, "#a06a3f"), (0.34, "#8a5733"), (0.46, "#5d3920"),
               (0.56, "#93613a"), (0.7, "#b07a4b"), (0.8, "#6b4326"), (0.86, "#3e2615"), (0.9, "#e3c27a"),
               (0.95, "#b08838"), (1, "#5a3f12")]
    moulding(defs, body, "wood", 0, 0, W, H, depth, profile, LIGHT)
    # wood grain running along each side, kept inside the mitres
    grain = []
    for side in ("top", "bottom", "left", "right"):
        for i in range(16):
            d = rng.uniform(1.5, depth * 0.84)
            amp = rng.uniform(0.2, 0.8)
            ph = rng.uniform(0, 6.28)
            freq = rng.uniform(0.02, 0.06)
            if side in ("top", "bottom"):
                L0, L1 = d + 1, W - d - 1
                yy = d if side == "top" else H - d
                P = [(x, yy + amp * math.sin(x * freq + ph)) for x in frange(L0, L1, 6)]
            else:
                L0, L1 = d + 1, H - d - 1
                xx = d if side == "left" else W - d
                P = [(xx + amp * math.sin(y * freq + ph), y) for y in frange(L0, L1, 6)]
            # break the line in a few places so it reads as grain, not as a groove
            cuts = sorted(rng.sample(range(1, len(P) - 1), min(4, len(P) - 2)))
            start = 0
            for c in cuts + [len(P)]:
                seg = P[start:c]
                if len(seg) > 2 and rng.random() < 0.8:
                    grain.append(smooth_path(seg, close=False))
                start = c
    body.append(f'<path d="{" ".join(grain)}" fill="none" stroke="#2a160a" stroke-opacity="0.22" stroke-width="0.5"/>')
    body.append(f'<path d="{rect_path(depth - 1, depth - 1, W - 2 * depth + 2, H - 2 * depth + 2)} {rect_path(depth, depth, W - 2 * depth, H - 2 * depth)}" fill="#2a1608" fill-opacity="0.6" fill-rule="evenodd"/>')
    return doc(W, H, defs, body)

def frange(a, b, step):
    out = []
    x = a
    while x < b:
        out.append(x)
        x += step
    out.append(b)
    return out

def main():
    write("frames", "07-film_strip.svg", film_strip())
    write("frames", "08-torn_paper.svg", torn_paper())
    write("frames", "09-gold_ornate.svg", gold_ornate())
    write("frames", "10-wooden_frame.svg", wooden_frame())

if __name__ == "__main__":
    main()
