"""The "Night sky" package: six backgrounds of the sky after dark (320 x 480). The top third stays
quiet, since the lock screen's clock is drawn there."""
from demokit import *

W, H = 320, 480
FOLDER = "night-sky/backgrounds"

def full_moon_dunes():
    rng = random.Random(101)
    defs = [
        lin("sky", [(0, "#070d24"), (0.45, "#17295a"), (0.75, "#3a4f86"), (1, "#5a6c9c")], 0, 0, 0, H, user=True),
        rad("halo", [(0, "#f6f1da", 0.55), (0.22, "#c9d3f0", 0.22), (1, "#8fa3d8", 0)], 214, 250, 170, user=True),
        rad("moon", [(0, "#fffdf2"), (0.7, "#f3ecd2"), (1, "#dcd3b4")], 0.4, 0.38, 0.7),
        lin("dune1", [(0, "#56526e"), (1, "#2e2c45")]),
        lin("dune2", [(0, "#3d3957"), (1, "#211f35")]),
        lin("dune3", [(0, "#2a2740"), (1, "#121124")]),
    ]
    body = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>', f'<rect width="{W}" height="{H}" fill="url(#halo)"/>']
    body += stars(rng, 150, 0, 0, W, 330, fade=lambda y: 1 - y / 380)
    body.append('<circle cx="214" cy="250" r="46" fill="url(#moon)"/>')
    for cx, cy, r, op in [(198, 236, 9, 0.16), (230, 262, 12, 0.13), (222, 228, 5, 0.18), (196, 268, 6, 0.12),
                          (240, 238, 4, 0.15), (210, 284, 5, 0.1)]:
        body.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#a79f82" fill-opacity="{op}"/>')
    for k, (base, amp, grad, lit) in enumerate([(372, 22, "dune1", 0.5), (408, 26, "dune2", 0.4), (446, 20, "dune3", 0.3)]):
        crest = [(x, base - amp * math.sin((x + 60 * k) / (70 + 18 * k)) - rng.uniform(0, 4)) for x in range(-20, 345, 24)]
        body.append(f'<path d="{smooth_path([(-20, 490)] + crest + [(345, 490)], close=True)}" fill="url(#{grad})"/>')
        # moonlight along each crest
        body.append(f'<path d="{smooth_path(crest, close=False)}" fill="none" stroke="#cdd5f2" stroke-opacity="{lit}" '
                    f'stroke-width="1.2"/>')
    return doc(W, H, defs, body)

def crescent_clouds():
    rng = random.Random(102)
    defs = [
        lin("sky", [(0, "#0b0a26"), (0.5, "#2a1f55"), (0.85, "#5b3c78"), (1, "#7a4c80")], 0, 0, 0, H, user=True),
        rad("glow", [(0, "#ffe9c4", 0.35), (1, "#ffe9c4", 0)], 96, 214, 120, user=True),
        lin("cloud0", [(0, "#7a67a3"), (1, "#4a3c74")]),
        lin("cloud1", [(0, "#5e4d8a"), (1, "#3a2e62")]),
        lin("cloud2", [(0, "#463a72"), (1, "#2a2150")]),
        lin("cloudLit", [(0, "#e8d8f2", 0.8), (1, "#9a86c0", 0)]),
    ]
    body = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>', f'<rect width="{W}" height="{H}" fill="url(#glow)"/>']
    body += stars(rng, 170, 0, 0, W, 400, fade=lambda y: 1 - y / 520)
    # the crescent: a lit disc with a disc of the sky itself over it (same gradient in the same space)
    body.append('<circle cx="96" cy="214" r="40" fill="#fff3d2"/>')
    body.append('<circle cx="114" cy="202" r="36" fill="url(#sky)"/>')
    body.append('<circle cx="114" cy="202" r="36" fill="url(#glow)"/>')
    # banks of cloud in the lower half, each a row of bumps with a lit upper edge
    for row, (y, scale) in enumerate([(318, 1.0), (372, 1.25), (430, 1.5)]):
        x = -30 + rng.uniform(0, 20)
        bumps = []
        while x < 360:
            r = rng.uniform(18, 30) * scale
            bumps.append((x, y + rng.uniform(-6, 6), r))
            x += r * 1.3
        base = ["#4a3c74", "#3a2e62", "#2a2150"][row]
        for cx, cy, r in bumps:
            body.append(f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" fill="url(#cloud{row})"/>')
        body.append(f'<rect x="-10" y="{y + 10}" width="{W + 20}" height="{H - y}" fill="{base}"/>')
        for cx, cy, r in bumps:
            body.append(f'<ellipse cx="{n(cx)}" cy="{n(cy - r * 0.55)}" rx="{n(r * 0.7)}" ry="{n(r * 0.3)}" '
                        f'fill="url(#cloudLit)" fill-opacity="{n(0.7 - 0.18 * row)}"/>')
    return doc(W, H, defs, body)

def constellations():
    rng = random.Random(103)
    defs = [
        rad("sky", [(0, "#16285a"), (0.6, "#0c1838"), (1, "#050b1f")], 160, 300, 340, user=True),
        rad("bright", [(0, "#ffffff", 1), (0.25, "#e6eeff", 0.6), (1, "#c8d6ff", 0)]),
    ]
    body = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>']
    # a star chart's grid: circles of declination and hour lines round a pole below the screen
    px, py = 160, 640
    for r in range(260, 700, 60):
        body.append(f'<circle cx="{px}" cy="{py}" r="{r}" fill="none" stroke="#8aa6e8" stroke-opacity="0.13" stroke-width="0.8"/>')
    for a in range(-60, 61, 15):
        t = math.radians(a - 90)
        body.append(f'<path d="M{px},{py} L{n(px + 760 * math.cos(t))},{n(py + 760 * math.sin(t))}" stroke="#8aa6e8" '
                    f'stroke-opacity="0.1" stroke-width="0.8"/>')
    body += stars(rng, 220, 0, 0, W, H, 0.3, 0.8)
    figures = [
        [(40, 190), (72, 176), (104, 188), (126, 214), (150, 206), (176, 226)],
        [(206, 286), (236, 270), (268, 282), (262, 318), (228, 328), (206, 286)],
        [(60, 330), (88, 356), (74, 392), (110, 404), (138, 380)],
        [(180, 400), (210, 420), (248, 410), (280, 436)],
        [(226, 150), (254, 168), (286, 158)],
    ]
    for figure in figures:
        body.append(f'<path d="{poly_path(figure, close=False)}" fill="none" stroke="#b9ccff" stroke-opacity="0.45" '
                    f'stroke-width="0.9" stroke-dasharray="3,2"/>')
        for x, y in figure:
            r = rng.uniform(1.2, 2.2)
            body.append(f'<circle cx="{x}" cy="{y}" r="{n(r * 4)}" fill="url(#bright)"/>')
            body.append(f'<circle cx="{x}" cy="{y}" r="{n(r)}" fill="#ffffff"/>')
    return doc(W, H, defs, body)

def nebula():
    rng = random.Random(104)
    defs = [lin("space", [(0, "#04030c"), (0.5, "#0d0820"), (1, "#140a26")], 0, 0, 0, H, user=True)]
    colours = ["#d0338f", "#6a2bd6", "#1fa3b8", "#f08a3c", "#e04a6a"]
    for k, c in enumerate(colours):
        defs.append(rad(f"cloud{k}", [(0, c, 0.42), (0.5, c, 0.16), (1, c, 0)]))
    body = [f'<rect width="{W}" height="{H}" fill="url(#space)"/>']
    # the nebula's clouds along a curve through the lower middle, larger towards its heart
    for i in range(46):
        t = rng.random()
        x = 40 + 240 * t + rng.gauss(0, 26)
        y = 420 - 200 * t + 60 * math.sin(t * 5) + rng.gauss(0, 24)
        rx, ry = rng.uniform(30, 80), rng.uniform(20, 50)
        rot = rng.uniform(-60, 60)
        body.append(f'<ellipse cx="{n(x)}" cy="{n(y)}" rx="{n(rx)}" ry="{n(ry)}" transform="rotate({n(rot)} {n(x)} {n(y)})" '
                    f'fill="url(#cloud{rng.randrange(len(colours))})"/>')
    body += stars(rng, 320, 0, 0, W, H, 0.25, 0.75)
    for x, y, s in [(92, 176, 1.0), (230, 250, 1.3), (150, 372, 0.9), (270, 400, 0.8), (48, 300, 0.7)]:
        l, t = 12 * s, 0.7 * s
        body.append(f'<circle cx="{x}" cy="{y}" r="{n(2.2 * s)}" fill="#ffffff"/>')
        body.append(f'<path d="M{n(x - l)},{y} L{x},{n(y - t)} L{n(x + l)},{y} L{x},{n(y + t)} Z '
                    f'M{x},{n(y - l)} L{n(x + t)},{y} L{x},{n(y + l)} L{n(x - t)},{y} Z" fill="#ffffff" fill-opacity="0.85"/>')
    return doc(W, H, defs, body)

def meteor_shower():
    rng = random.Random(105)
    defs = [
        lin("sky", [(0, "#050a1e"), (0.55, "#13224e"), (0.85, "#3a3f73"), (1, "#5d4c78")], 0, 0, 0, H, user=True),
        lin("trail", [(0, "#ffffff", 0), (0.8, "#dfe9ff", 0.7), (1, "#ffffff", 1)], 0, 0, 1, 0),
        lin("hills", [(0, "#1a1733"), (1, "#0a0918")]),
    ]
    body = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>']
    body += stars(rng, 200, 0, 0, W, 420, fade=lambda y: 1 - y / 600)
    # the meteors all come from one radiant, up and to the left
    rx, ry = -20, 60
    for i in range(16):
        d = rng.uniform(140, 420)
        a = rng.uniform(25, 65)
        length = rng.uniform(30, 80)
        x = rx + d * math.cos(math.radians(a))
        y = ry + d * math.sin(math.radians(a))
        if y < 130:
            continue
        w = rng.uniform(0.8, 1.8)
        body.append(f'<rect x="{n(x - length)}" y="{n(y - w / 2)}" width="{n(length)}" height="{n(w)}" rx="{n(w / 2)}" '
                    f'transform="rotate({n(a)} {n(x)} {n(y)})" fill="url(#trail)"/>')
    ridge_line = ridge(rng, -10, 330, 420, 24, steps=6, decay=0.5)
    body.append(f'<path d="{poly_path([(-10, 490)] + ridge_line + [(330, 490)])}" fill="url(#hills)"/>')
    # a small tent glowing at the foot of the hills
    body.append('<path d="M224,452 L246,424 L268,452 Z" fill="#f7b45a"/>')
    body.append('<path d="M246,424 L240,452 L252,452 Z" fill="#c9782e"/>')
    body.append(f'<rect x="0" y="452" width="{W}" height="{H - 452}" fill="#0a0918"/>')
    return doc(W, H, defs, body)

def ringed_planet():
    rng = random.Random(106)
    defs = [
        rad("space", [(0, "#1a1240"), (1, "#05040f")], 180, 330, 360, user=True),
        lin("planet", [(0, "#f2c98a"), (0.3, "#d9935a"), (0.45, "#f0b878"), (0.6, "#b8683e"), (0.8, "#e3a56a"),
                       (1, "#8c4a2c")], 0, 0, 0, 1),
        rad("shade", [(0, "#000000", 0), (0.65, "#000000", 0.1), (1, "#000000", 0.65)], 0.35, 0.3, 0.75),
        lin("ring", [(0, "#f6e0b8", 0.2), (0.5, "#f6e0b8", 0.85), (1, "#f6e0b8", 0.2)], 0, 0, 1, 0),
    ]
    cx, cy, r = 176, 330, 86
    body = [f'<rect width="{W}" height="{H}" fill="url(#space)"/>']
    body += stars(rng, 240, 0, 0, W, H, 0.25, 0.9)

    def ring_half(front):
        # the upper half of the ring lies behind the planet, the lower half in front of it
        sweep = 1 if front else 0
        out = []
        for rx, ry, w, op in [(170, 36, 10, 0.75), (150, 31, 7, 0.55), (128, 26, 5, 0.4)]:
            d = f"M{cx - rx},{cy} A{rx},{ry} 0 0 {sweep} {cx + rx},{cy}"
            out.append(f'<path d="{d}" fill="none" stroke="url(#ring)" stroke-width="{w}" stroke-opacity="{op}" '
                       f'transform="rotate(-14 {cx} {cy})"/>')
        return out

    body += ring_half(False)
    body.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#planet)"/>')
    body.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#shade)"/>')
    body += ring_half(True)
    body.append('<circle cx="70" cy="190" r="9" fill="#9fb3d9"/>')
    body.append('<circle cx="73" cy="187" r="9" fill="#1a1240" fill-opacity="0.55"/>')
    return doc(W, H, defs, body)

def main():
    write(FOLDER, "01-full_moon_dunes.svg", full_moon_dunes())
    write(FOLDER, "02-crescent_clouds.svg", crescent_clouds())
    write(FOLDER, "03-constellations.svg", constellations())
    write(FOLDER, "04-nebula.svg", nebula())
    write(FOLDER, "05-meteor_shower.svg", meteor_shower())
    write(FOLDER, "06-ringed_planet.svg", ringed_planet())

if __name__ == "__main__":
    main()
