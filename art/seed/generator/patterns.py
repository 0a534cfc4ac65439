"""Backgrounds: ocean waves, low-poly facets, concentric rings, paper with a sprig and confetti."""
from svgkit import *

W, H = 320, 480

def ocean_waves():
    rng = random.Random(9)
    defs = [lin("sky", [(0, "#cfe2e6"), (0.6, "#f4e6d8"), (1, "#fbe2c9")]),
            rad("sunGlow", [(0, "#fff3df", 0.9), (0.4, "#ffe5c4", 0.4), (1, "#ffe5c4", 0)], 228, 206, 90, user=True)]
    body = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>',
            f'<rect width="{W}" height="{H}" fill="url(#sunGlow)"/>',
            '<circle cx="228" cy="206" r="24" fill="#fdd9b0"/>']
    bands = [(238, "#a9d6d2", 3), (260, "#86c3c2", 5), (288, "#5fa9b0", 8), (322, "#3e8e9c", 11),
             (360, "#2a7488", 14), (402, "#1b5b72", 18), (446, "#11435a", 20)]
    for k, (base, col, amp) in enumerate(bands):
        wl = 90 + k * 22
        ph = rng.uniform(0, 6.28)
        top = []
        x = -10
        while x <= 330:
            y = base - amp * max(0, math.sin(x / wl * 6.283 + ph)) ** 1.6 + amp * 0.3 * math.sin(x / 23 + k)
            top.append((x, y))
            x += 4
        defs.append(lin(f"w{k}", [(0, shade(col, 0.18)), (0.35, col), (1, shade(col, -0.12))], 0, base - amp, 0, base + 50, user=True))
        body.append(f'<path d="{smooth_path([(-10, 490)] + top + [(330, 490)])}" fill="url(#w{k})"/>')
        # foam along the crest
        crest = [(x, y + 0.6) for x, y in top]
        body.append(f'<path d="{smooth_path(crest, close=False)}" fill="none" stroke="#ffffff" stroke-opacity="{n(0.55 - k * 0.04)}" stroke-width="{n(1 + k * 0.25)}" stroke-linecap="round"/>')
        # a few glints on the face of the wave
        for i in range(6 + k):
            gx = rng.uniform(0, W); gy = base + rng.uniform(6, 22)
            body.append(f'<rect x="{n(gx)}" y="{n(gy)}" width="{n(rng.uniform(6, 20))}" height="1.2" rx="0.6" fill="#ffffff" fill-opacity="{n(rng.uniform(0.12, 0.3))}"/>')
    # the sun's reflection in the far water
    for i in range(12):
        y = 241 + i * 3.4
        w = 26 - i * 1.2 + rng.uniform(-4, 4)
        body.append(f'<rect x="{n(228 - w / 2 + rng.uniform(-3, 3))}" y="{n(y)}" width="{n(w)}" height="1.3" rx="0.65" fill="#fff1d8" fill-opacity="{n(0.7 - i * 0.05)}"/>')
    # two gulls far away
    for x, y, s in [(92, 170, 1.0), (116, 182, 0.7)]:
        body.append(f'<path d="M{n(x - 7 * s)},{n(y)} Q{n(x - 3.5 * s)},{n(y - 4 * s)} {x},{n(y + 0.5 * s)} Q{n(x + 3.5 * s)},{n(y - 4 * s)} {n(x + 7 * s)},{n(y)}" fill="none" stroke="#5b6e78" stroke-width="1.1" stroke-linecap="round" stroke-linejoin="round"/>')
    return doc(W, H, defs, body)

def low_poly():
    rng = random.Random(17)
    cols, rows = 8, 12
    gx, gy = W / cols, H / rows
    P = {}
    for j in range(rows + 1):
        for i in range(cols + 1):
            x, y = i * gx, j * gy
            if 0 < i < cols:
                x += rng.uniform(-0.38, 0.38) * gx
            if 0 < j < rows:
                y += rng.uniform(-0.38, 0.38) * gy
            P[i, j] = (x, y)
    stops = [(0, "#1e2a5a"), (0.3, "#3a3f86"), (0.55, "#7a4a9c"), (0.78, "#d0668a"), (1, "#f39c7a")]
    body = [f'<rect width="{W}" height="{H}" fill="#3a3f86"/>']
    tris = []
    for j in range(rows):
        for i in range(cols):
            a, b, c, d = P[i, j], P[i + 1, j], P[i + 1, j + 1], P[i, j + 1]
            if rng.random() < 0.5:
                tris += [(a, b, c), (a, c, d)]
            else:
                tris += [(a, b, d), (b, c, d)]
    for t in tris:
        cx = sum(p[0] for p in t) / 3; cy = sum(p[1] for p in t) / 3
        u = cy / H * 0.9 + cx / W * 0.1
        col = ramp(stops, u)
        # light falls from the upper left; facets near the top vary less so the clock stays calm
        (x1, y1), (x2, y2), (x3, y3) = t
        nz = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1)
        var = 0.04 + 0.1 * min(1, cy / 260)
        f = rng.uniform(-var, var) + (0.03 if cx < W / 2 else -0.03) * min(1, cy / 200)
        col = shade(col, f)
        body.append(f'<polygon points="{pts(t)}" fill="{col}" stroke="{col}" stroke-width="0.6" stroke-linejoin="round"/>')
    return doc(W, H, [], body)

def concentric_rings():
    # rings around a low, off-centre point: deep in the middle, pale tints where the clock sits
    cx, cy = 96, 372
    defs = [rad("light", [(0, "#ffffff", 0.16), (1, "#ffffff", 0)], cx, cy, 300, user=True)]
    rings = [(600, "#f3ebe0"), (470, "#efe2d3"), (420, "#ead7c3"), (378, "#e6cab1"), (340, "#e2b99b"),
             (306, "#d9a285"), (276, "#cc8a6f"), (248, "#b9735f"), (222, "#9c6560"), (198, "#7a5d64"),
             (176, "#5b5a68"), (156, "#42606a"), (136, "#4f7a78"), (116, "#6f978b"), (98, "#98b4a0"),
             (80, "#c4d1b7"), (64, "#ebe4d2"), (50, "#e8b98f"), (36, "#d98c64"), (22, "#c0654c")]
    body = [f'<rect width="{W}" height="{H}" fill="{rings[0][1]}"/>']
    for r, col in rings[1:]:
        body.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{col}"/>')
    for rr in [420, 306, 198, 98, 50]:
        body.append(f'<circle cx="{cx}" cy="{cy}" r="{rr - 1.5}" fill="none" stroke="#fbf6ee" stroke-width="0.8" stroke-opacity="0.6"/>')
    body.append(f'<rect width="{W}" height="{H}" fill="url(#light)"/>')
    return doc(W, H, defs, body)

def paper_grain():
    rng = random.Random(23)
    defs = [rad("center", [(0, "#fbf6ec"), (0.7, "#f2e9da"), (1, "#e6d9c3")], 0.5, 0.42, 0.75),
            rad("washA", [(0, "#c9b8d8", 0.32), (0.7, "#c9b8d8", 0.14), (1, "#c9b8d8", 0)]),
            rad("washB", [(0, "#e8b7a8", 0.3), (0.7, "#e8b7a8", 0.12), (1, "#e8b7a8", 0)]),
            rad("washC", [(0, "#b7cdb9", 0.3), (0.7, "#b7cdb9", 0.12), (1, "#b7cdb9", 0)])]
    body = [f'<rect width="{W}" height="{H}" fill="url(#center)"/>']
    # two eucalyptus sprigs in watercolour, coming in from the lower right corner
    leaf_cols = ["#9db39b", "#8aa58f", "#b3c4ac", "#a3b8a9", "#98ae9f"]
    def sprig(stem, size0, size1, per_segment):
        out = [f'<path d="{smooth_path(stem, close=False)}" fill="none" stroke="#7d8f7a" stroke-opacity="0.6" stroke-width="1.4" stroke-linecap="round"/>']
        count = (len(stem) - 1) * per_segment
        for i in range(count):
            k, t = divmod(i, per_segment)
            t = (t + 0.5) / per_segment
            (x0, y0), (x1, y1) = stem[k], stem[k + 1]
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            L = math.hypot(x1 - x0, y1 - y0)
            tx, ty = (x1 - x0) / L, (y1 - y0) / L
            nx, ny = -ty, tx
            side = 1 if i % 2 == 0 else -1
            size = size0 + (size1 - size0) * i / max(1, count - 1) + rng.uniform(-1, 1)
            ang = math.atan2(ty, tx) + side * math.radians(rng.uniform(38, 55))
            dx, dy = math.cos(ang), math.sin(ang)
            Lf, wf = size * 2.3, size * 0.62
            tipx, tipy = x + dx * Lf, y + dy * Lf
            mx, my = x + dx * Lf * 0.45, y + dy * Lf * 0.45
            px, py = -dy * wf, dx * wf
            col = rng.choice(leaf_cols)
            out.append(f'<path d="M{n(x)},{n(y)} Q{n(mx + px)},{n(my + py)} {n(tipx)},{n(tipy)} Q{n(mx - px)},{n(my - py)} {n(x)},{n(y)} Z" fill="{col}" fill-opacity="0.6"/>')
            out.append(f'<path d="M{n(x + dx * 2)},{n(y + dy * 2)} Q{n(mx + px * 0.5)},{n(my + py * 0.5)} {n(tipx - dx * 3)},{n(tipy - dy * 3)}" fill="none" stroke="#ffffff" stroke-opacity="0.22" stroke-width="{n(wf * 0.5)}" stroke-linecap="round"/>')
            out.append(f'<path d="M{n(x)},{n(y)} L{n(x + dx * Lf * 0.85)},{n(y + dy * Lf * 0.85)}" stroke="#6f8270" stroke-opacity="0.35" stroke-width="0.6"/>')
        return out
    body += sprig([(340, 470), (300, 430), (262, 398), (226, 376), (192, 364), (160, 360)], 15, 7, 3)
    body += sprig([(330, 496), (296, 478), (262, 470), (232, 472)], 11, 6, 3)
    # grain: flecks, lighter and darker
    flecks = []
    for i in range(1600):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        dark = rng.random() < 0.6
        col = "#8a7657" if dark else "#ffffff"
        op = rng.uniform(0.05, 0.16) if dark else rng.uniform(0.2, 0.45)
        flecks.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(rng.uniform(0.25, 0.7))}" fill="{col}" fill-opacity="{n(op)}"/>')
    body += flecks
    # fibres
    for i in range(160):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        a = rng.uniform(0, math.pi); L = rng.uniform(3, 9)
        x2, y2 = x + L * math.cos(a), y + L * math.sin(a)
        mx, my = (x + x2) / 2 + rng.uniform(-2, 2), (y + y2) / 2 + rng.uniform(-2, 2)
        body.append(f'<path d="M{n(x)},{n(y)} Q{n(mx)},{n(my)} {n(x2)},{n(y2)}" fill="none" stroke="#8a7657" stroke-opacity="{n(rng.uniform(0.06, 0.14))}" stroke-width="0.4"/>')
    return doc(W, H, defs, body)

def confetti():
    rng = random.Random(31)
    defs = [lin("bg", [(0, "#fff8f2"), (1, "#fde6e1")])]
    body = [f'<rect width="{W}" height="{H}" fill="url(#bg)"/>']
    colours = ["#f47c7c", "#f7c35f", "#7fcdbb", "#7fb2e5", "#b39ddb", "#f49ac1", "#f6a26b"]
    placed = 0
    while placed < 190:
        x, y = rng.uniform(-6, W + 6), rng.uniform(0, H)
        # sparse at the top, gathered towards the bottom
        if rng.random() > (y / H) ** 1.3 + 0.04:
            continue
        if y < 128 and rng.random() < 0.85:
            continue
        col = rng.choice(colours)
        rot = rng.uniform(0, 180)
        kind = rng.random()
        s = rng.uniform(0.9, 1.45)
        if kind < 0.45:
            w, h = 4.5 * s, 10 * s
            shape = f'<rect x="{n(-w / 2)}" y="{n(-h / 2)}" width="{n(w)}" height="{n(h)}" rx="0.8"'
        elif kind < 0.7:
            shape = f'<circle r="{n(3.2 * s)}"'
        elif kind < 0.85:
            shape = f'<polygon points="{pts([(0, -4.5 * s), (4.2 * s, 3 * s), (-4.2 * s, 3 * s)])}"'
        else:
            shape = f'<path d="M{n(-7 * s)},0 C{n(-4 * s)},{n(-5 * s)} {n(-1 * s)},{n(5 * s)} {n(2 * s)},0 S{n(6 * s)},{n(-4 * s)} {n(8 * s)},0" fill="none" stroke-width="2" stroke-linecap="round"'
        stroke = 'stroke' in shape
        shadow = shape + (' stroke="#7a4a48" stroke-opacity="0.12"' if stroke else ' fill="#7a4a48" fill-opacity="0.12"') + "/>"
        piece = shape + (f' stroke="{col}"' if stroke else f' fill="{col}"') + "/>"
        body.append(f'<g transform="translate({n(x + 1.2)},{n(y + 1.6)}) rotate({n(rot)})">{shadow}</g>')
        body.append(f'<g transform="translate({n(x)},{n(y)}) rotate({n(rot)})">{piece}</g>')
        placed += 1
    return doc(W, H, defs, body)

def main():
    write("backgrounds", "06-ocean_waves.svg", ocean_waves())
    write("backgrounds", "07-low_poly.svg", low_poly())
    write("backgrounds", "08-concentric_rings.svg", concentric_rings())
    write("backgrounds", "09-paper_grain.svg", paper_grain())
    write("backgrounds", "10-confetti.svg", confetti())

if __name__ == "__main__":
    main()
