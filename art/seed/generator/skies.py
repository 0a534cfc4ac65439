"""Backgrounds: dawn over a lake, dusk mountains, a starry night, an aurora and bokeh lights."""
from svgkit import *

W, H = 320, 480

def dawn_sky():
    rng = random.Random(11)
    defs = [
        lin("sky", [(0, "#36477a"), (0.28, "#6f6fa3"), (0.52, "#c28fa8"), (0.72, "#f1b596"), (0.83, "#fbd6a6")]),
        rad("glow", [(0, "#fff4d6", 0.95), (0.25, "#ffe2b0", 0.55), (1, "#ffd2a0", 0)], 160, 392, 230, user=True),
        lin("lake", [(0, "#e8b59c"), (0.35, "#b98fa3"), (1, "#4a4f7c")]),
        lin("sun", [(0, "#fffaf0"), (1, "#ffe9bf")]),
    ]
    body = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>',
            f'<rect width="{W}" height="{H}" fill="url(#glow)"/>']
    # long soft clouds, lit from below: ellipses that fade out towards their ends
    defs.append(lin("cloudFade", [(0, "#ffffff", 0), (0.3, "#ffffff", 1), (0.7, "#ffffff", 1), (1, "#ffffff", 0)], 0, 0, 1, 0))
    for k, (col, lit) in enumerate([("#caa0bd", "#f2c6c4"), ("#e7b1b4", "#fbd8c2"), ("#f3c0ad", "#fde4c8")]):
        defs.append(lin(f"cloud{k}", [(0, col, 0), (0.25, col, 0.7), (0.6, lit, 0.75), (0.8, col, 0.5), (1, col, 0)], 0, 0, 1, 0))
    for y, x, w, h, k in [(164, 150, 150, 4, 0), (204, 20, 190, 8, 0), (216, 150, 220, 11, 1),
                          (252, -40, 210, 7, 1), (263, 150, 170, 5, 1), (296, 30, 250, 9, 2),
                          (328, 176, 190, 6, 2), (342, -20, 150, 4, 2)]:
        body.append(f'<ellipse cx="{n(x + w / 2)}" cy="{n(y)}" rx="{n(w / 2)}" ry="{n(h / 2)}" fill="url(#cloud{k})"/>')
        body.append(f'<ellipse cx="{n(x + w * 0.55)}" cy="{n(y + h * 0.35)}" rx="{n(w * 0.35)}" ry="{n(max(1, h * 0.18))}" fill="#fff2dc" fill-opacity="0.5"/>')
        body.append(f'<ellipse cx="{n(x + w * 0.3 + 10)}" cy="{n(y - h * 0.3)}" rx="{n(w * 0.22)}" ry="{n(h * 0.35)}" fill="url(#cloud{k})"/>')
    # distant far shore
    shore = ridge(rng, -10, 330, 386, 6, steps=6, decay=0.5)
    body.append(f'<path d="{poly_path([(-10, 400)] + shore + [(330, 400)])}" fill="#8e6f95" fill-opacity="0.55"/>')
    body.append('<circle cx="160" cy="392" r="26" fill="url(#sun)"/>')
    body.append(f'<rect x="0" y="392" width="{W}" height="{H - 392}" fill="url(#lake)"/>')
    # the sun's glitter path across the water: short broken strokes, wider and fainter towards us
    y = 395.5
    while y < 480:
        t = (y - 392) / 88
        spread = 22 + 58 * t
        h = 0.9 + 1.6 * t
        for _ in range(int(3 + 5 * t)):
            w = rng.uniform(4, 14 + 26 * t) * (1 - 0.4 * t)
            x = 160 + rng.gauss(0, spread * 0.45) - w / 2
            op = (0.85 - 0.6 * t) * rng.uniform(0.5, 1)
            body.append(f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" rx="{n(h / 2)}" fill="#fff0cf" fill-opacity="{n(op)}"/>')
        y += h + 1.6 + 2.6 * t
    defs.append(lin("calm", [(0, "#ffe6c0", 0.45), (1, "#ffe6c0", 0)]))
    body.append('<rect x="0" y="392" width="320" height="18" fill="url(#calm)"/>')
    body.append('<rect x="0" y="392" width="320" height="1" fill="#fff1d6" fill-opacity="0.6"/>')
    return doc(W, H, defs, body)

def dusk_mountains():
    rng = random.Random(7)
    defs = [
        lin("sky", [(0, "#1e2150"), (0.25, "#3f3474"), (0.45, "#8a4a84"), (0.6, "#d4677a"), (0.72, "#f59f70")]),
        rad("glow", [(0, "#ffe3a8", 0.9), (0.3, "#ffb880", 0.35), (1, "#ff9070", 0)], 206, 300, 190, user=True),
        lin("haze", [(0, "#ffc4a4", 0), (0.45, "#ffc4a4", 0.16), (1, "#ffc4a4", 0)]),
    ]
    body = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>',
            f'<rect width="{W}" height="{H}" fill="url(#glow)"/>',
            '<circle cx="206" cy="298" r="22" fill="#ffe6b8"/>']
    for i in range(22):
        x, y = rng.uniform(8, 312), rng.uniform(6, 150)
        body.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(rng.uniform(0.4, 0.9))}" fill="#fff6e8" fill-opacity="{n(rng.uniform(0.25, 0.7) * (1 - y / 200))}"/>')
    layers = [(292, 26, "#c46a7e"), (318, 30, "#9a5378"), (348, 32, "#6e3f6b"), (382, 30, "#47305a"), (418, 26, "#2a2242"), (452, 18, "#171429")]
    for k, (base, rough, col) in enumerate(layers):
        line = ridge(rng, -10, 330, base, rough, steps=7, decay=0.52)
        body.append(f'<path d="{poly_path([(-10, 490)] + line + [(330, 490)])}" fill="{col}"/>')
        if k < 3:
            # haze in the valley in front of the ridge
            body.append(f'<rect x="0" y="{base - 4}" width="{W}" height="40" fill="url(#haze)" fill-opacity="{0.8 - 0.2 * k:.2f}"/>')
    return doc(W, H, defs, body)

def night_stars():
    rng = random.Random(3)
    defs = [
        lin("sky", [(0, "#060b22"), (0.45, "#10204e"), (0.8, "#24407a"), (1, "#3d5a8c")]),
        rad("band", [(0, "#b9c8ff", 0.22), (0.5, "#8ea3e6", 0.1), (1, "#8ea3e6", 0)]),
        rad("twinkle", [(0, "#ffffff", 0.9), (0.3, "#dfe8ff", 0.35), (1, "#dfe8ff", 0)]),
        rad("horizon", [(0, "#6d8fc4", 0.45), (1, "#6d8fc4", 0)], 160, 470, 240, user=True),
    ]
    body = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>',
            f'<rect width="{W}" height="{H}" fill="url(#horizon)"/>']
    # the milky way: a diagonal haze well below the clock
    ang = -38
    cx, cy = 150, 300
    body.append(f'<g transform="translate({cx},{cy}) rotate({ang})">')
    for i in range(26):
        x = rng.uniform(-260, 260); y = rng.gauss(0, 14)
        body.append(f'<ellipse cx="{n(x)}" cy="{n(y)}" rx="{n(rng.uniform(40, 90))}" ry="{n(rng.uniform(14, 30))}" fill="url(#band)"/>')
    for i in range(260):
        x = rng.uniform(-260, 260); y = rng.gauss(0, 18)
        body.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(rng.uniform(0.25, 0.7))}" fill="#eef2ff" fill-opacity="{n(rng.uniform(0.3, 0.85))}"/>')
    body.append('</g>')
    for i in range(230):
        x, y = rng.uniform(0, W), rng.uniform(0, 430)
        r = rng.choice([0.35, 0.45, 0.55, 0.7, 0.9, 1.1]) if rng.random() < 0.9 else 1.3
        col = rng.choice(["#ffffff", "#fff4e0", "#dde6ff", "#e8f0ff"])
        body.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(r)}" fill="{col}" fill-opacity="{n(rng.uniform(0.35, 0.95))}"/>')
    for x, y, s in [(62, 168, 1.0), (248, 214, 1.25), (118, 312, 0.8), (284, 96, 0.75), (30, 262, 0.7), (206, 142, 0.7)]:
        body.append(f'<circle cx="{x}" cy="{y}" r="{n(9 * s)}" fill="url(#twinkle)"/>')
        l, t = 9 * s, 0.6 * s
        body.append(f'<path d="M{x - l},{y} L{x},{n(y - t)} L{x + l},{y} L{x},{n(y + t)} Z M{x},{y - l} L{n(x + t)},{y} L{x},{y + l} L{n(x - t)},{y} Z" fill="#ffffff" fill-opacity="0.9"/>')
    hill1 = ridge(rng, -10, 330, 438, 10, steps=6, decay=0.45)
    body.append(f'<path d="{smooth_path([(-10, 490)] + hill1[::4] + [(330, 490)])}" fill="#0c1430"/>')
    hill2 = [(-10, 470), (60, 452), (140, 462), (230, 448), (330, 466)]
    body.append(f'<path d="{smooth_path([(-10, 490)] + hill2 + [(330, 490)])}" fill="#060a1a"/>')
    return doc(W, H, defs, body)

def aurora():
    rng = random.Random(5)
    defs = [
        lin("sky", [(0, "#030b18"), (0.4, "#072033"), (0.75, "#0b3441"), (1, "#0d3a40")]),
        lin("curtainG", [(0, "#7a5cff", 0), (0.45, "#5ad7c4", 0.25), (0.85, "#6cffb0", 0.8), (1, "#c9ffe6", 0)]),
        lin("curtainV", [(0, "#b26bff", 0), (0.5, "#d07cff", 0.22), (0.88, "#7cf0d0", 0.6), (1, "#dafff0", 0)]),
        lin("snow", [(0, "#9db8c4"), (1, "#3e5a66")]),
        lin("lake", [(0, "#0c2f38"), (1, "#04121a")]),
    ]
    body = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>']
    for i in range(140):
        x, y = rng.uniform(0, W), rng.uniform(0, 380)
        body.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(rng.uniform(0.3, 0.9))}" fill="#e8fff8" fill-opacity="{n(rng.uniform(0.25, 0.8))}"/>')
    def curtain(grad, base_fn, height_fn, x0, x1, step, op):
        out = []
        x = x0
        while x < x1:
            b = base_fn(x); h = height_fn(x)
            o = op * (0.55 + 0.45 * math.sin(x * 0.37 + math.sin(x * 0.11) * 2) ** 2) * rng.uniform(0.8, 1.0)
            out.append(f'<rect x="{n(x)}" y="{n(b - h)}" width="{n(step + 0.6)}" height="{n(h)}" fill="url(#{grad})" fill-opacity="{n(o)}"/>')
            x += step
        return out
    body += curtain("curtainV", lambda x: 250 + 40 * math.sin(x / 60 + 1.2) + 12 * math.sin(x / 17),
                    lambda x: 120 + 40 * math.sin(x / 45), -10, 330, 2, 0.7)
    body += curtain("curtainG", lambda x: 300 + 55 * math.sin(x / 70 - 0.4) + 10 * math.sin(x / 13 + 1),
                    lambda x: 140 + 50 * math.sin(x / 38 + 2), -10, 330, 2, 0.95)
    body += curtain("curtainG", lambda x: 230 + 30 * math.sin(x / 50 + 2.5),
                    lambda x: 70 + 25 * math.sin(x / 30), 150, 330, 2, 0.45)
    # snowy ridge, lake and the pines along the shore
    line = ridge(rng, -10, 330, 372, 20, steps=6, decay=0.5)
    body.append(f'<path d="{poly_path([(-10, 400)] + line + [(330, 400)])}" fill="url(#snow)"/>')
    body.append(f'<rect x="0" y="398" width="{W}" height="{H - 398}" fill="url(#lake)"/>')
    # reflection of the aurora in the lake
    for i in range(16):
        y = 404 + i * 4.6
        body.append(f'<rect x="{n(rng.uniform(-20, 120))}" y="{n(y)}" width="{n(rng.uniform(120, 260))}" height="1.4" fill="#6cffb0" fill-opacity="{n(0.22 * (1 - i / 16))}"/>')
    trees = []
    x = -6
    while x < 330:
        hgt = rng.uniform(18, 44)
        base = 399 + rng.uniform(-1, 1)
        w = hgt * 0.36
        tiers = 5
        pts_ = [(x, base - hgt)]
        for t in range(1, tiers + 1):
            yy = base - hgt + hgt * t / tiers
            ww = w * (t / tiers) * 0.5 + 1
            pts_.append((x + ww, yy))
            if t < tiers:
                pts_.append((x + ww * 0.45, yy))
        left = [(2 * x - px, py) for px, py in reversed(pts_[1:])]
        trees.append(poly_path(pts_ + left))
        x += rng.uniform(5, 14)
    body.append(f'<path d="{" ".join(trees)}" fill="#020a10"/>')
    body.append('<rect x="0" y="398" width="320" height="3" fill="#020a10"/>')
    return doc(W, H, defs, body)

def bokeh():
    rng = random.Random(21)
    defs = [
        lin("bg", [(0, "#140a1e"), (0.5, "#2b1232"), (1, "#4c1d3a")]),
        rad("warm", [(0, "#6b3a50", 0.2), (1, "#6b3a50", 0)], 170, 330, 260, user=True),
    ]
    cols = {"gold": "#ffcb73", "rose": "#ff7fa6", "amber": "#ff9e55", "cream": "#fff0d2", "violet": "#c48cff"}
    for k, c in cols.items():
        defs.append(rad(k, [(0, c, 0.16), (0.78, c, 0.26), (0.93, c, 0.42), (1, c, 0)]))
        defs.append(rad(k + "Soft", [(0, c, 0.12), (1, c, 0)]))
    body = [f'<rect width="{W}" height="{H}" fill="url(#bg)"/>', f'<rect width="{W}" height="{H}" fill="url(#warm)"/>']
    # large out-of-focus glows, then discs gathered along a soft diagonal; the clock area stays dark
    for x, y, r, c in [(60, 420, 120, "amber"), (250, 300, 110, "rose"), (140, 250, 90, "gold"), (300, 470, 90, "gold")]:
        body.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#{c}Soft)"/>')
    weights = ["gold"] * 5 + ["amber"] * 3 + ["rose"] * 3 + ["cream"] * 2 + ["violet"]
    placed = 0
    while placed < 78:
        t = rng.random()
        x = -30 + t * 380 + rng.gauss(0, 60)
        y = 490 - t * 300 + rng.gauss(0, 70)
        if y < 150 or y > 500 or x < -30 or x > 350:
            continue
        depth = rng.random()
        r = 5 + 26 * depth ** 1.6
        body.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(r)}" fill="url(#{rng.choice(weights)})"/>')
        placed += 1
    for i in range(26):
        x, y = rng.uniform(0, W), rng.uniform(170, 480)
        body.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(rng.uniform(1.2, 3))}" fill="#ffe3b0" fill-opacity="{n(rng.uniform(0.25, 0.6))}"/>')
    return doc(W, H, defs, body)

def main():
    write("backgrounds", "01-dawn_lake.svg", dawn_sky())
    write("backgrounds", "02-dusk_mountains.svg", dusk_mountains())
    write("backgrounds", "03-starry_night.svg", night_stars())
    write("backgrounds", "04-aurora.svg", aurora())
    write("backgrounds", "05-bokeh_lights.svg", bokeh())

if __name__ == "__main__":
    main()
