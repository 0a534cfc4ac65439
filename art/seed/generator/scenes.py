"""Backgrounds: a city at night, a sunburst, pastel stripes and a misty forest."""
from svgkit import *

W, H = 320, 480

def city_night():
    rng = random.Random(41)
    defs = [lin("sky", [(0, "#0a0f2e"), (0.35, "#1a1d55"), (0.62, "#4a2a6c"), (0.8, "#b4537a"), (0.9, "#f08a7a")]),
            rad("moonGlow", [(0, "#fff6dc", 0.5), (0.3, "#fff0d0", 0.15), (1, "#fff0d0", 0)], 238, 176, 80, user=True),
            lin("moon", [(0, "#fffaf0"), (1, "#f2e6c8")], 0, 0, 1, 1),
            lin("farTower", [(0, "#3a2c64"), (1, "#523272")]),
            lin("nearTower", [(0, "#17142e"), (1, "#0e0c1e")]),
            lin("street", [(0, "#ffb070", 0.35), (1, "#ffb070", 0)], 0, 1, 0, 0)]
    body = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>']
    for i in range(70):
        x, y = rng.uniform(0, W), rng.uniform(10, 260)
        body.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(rng.uniform(0.3, 0.8))}" fill="#fff6ea" fill-opacity="{n(rng.uniform(0.2, 0.7) * (1 - y / 300))}"/>')
    body += [f'<rect width="{W}" height="{H}" fill="url(#moonGlow)"/>',
             '<circle cx="238" cy="176" r="17" fill="url(#moon)"/>',
             '<circle cx="232" cy="172" r="3" fill="#e9dcbc" fill-opacity="0.6"/>',
             '<circle cx="244" cy="183" r="2.2" fill="#e9dcbc" fill-opacity="0.5"/>',
             '<circle cx="241" cy="168" r="1.5" fill="#e9dcbc" fill-opacity="0.5"/>']
    def skyline(base, hmin, hmax, wmin, wmax, fill, window_col, window_op, lit_ratio, layer):
        out = []
        x = -4
        while x < W + 4:
            w = rng.uniform(wmin, wmax)
            h = rng.uniform(hmin, hmax)
            top = base - h
            shape = [(x, base + 200), (x, top), (x + w, top), (x + w, base + 200)]
            out.append(f'<rect x="{n(x)}" y="{n(top)}" width="{n(w + 0.5)}" height="{n(H - top)}" fill="{fill}"/>')
            style = rng.random()
            if style < 0.25 and w > 20:
                # stepped crown
                out.append(f'<rect x="{n(x + w * 0.2)}" y="{n(top - 10)}" width="{n(w * 0.6)}" height="11" fill="{fill}"/>')
                out.append(f'<rect x="{n(x + w * 0.35)}" y="{n(top - 18)}" width="{n(w * 0.3)}" height="9" fill="{fill}"/>')
            elif style < 0.45:
                # antenna with a red light
                ax = x + w * rng.uniform(0.3, 0.7)
                out.append(f'<rect x="{n(ax - 0.6)}" y="{n(top - 20)}" width="1.2" height="20" fill="{fill}"/>')
                if layer == 1:
                    out.append(f'<circle cx="{n(ax)}" cy="{n(top - 20)}" r="1.4" fill="#ff5a5a" fill-opacity="0.9"/>')
            elif style < 0.6 and w > 18:
                out.append(f'<path d="M{n(x)},{n(top)} L{n(x + w / 2)},{n(top - w * 0.5)} L{n(x + w)},{n(top)} Z" fill="{fill}"/>')
            # windows
            cols = max(1, int((w - 4) // 5))
            rows = int((H - top - 6) // 7)
            ox = x + (w - cols * 5) / 2 + 1
            for r in range(rows):
                for c in range(cols):
                    if rng.random() < lit_ratio:
                        col = rng.choice(window_col)
                        out.append(f'<rect x="{n(ox + c * 5)}" y="{n(top + 5 + r * 7)}" width="2.6" height="3.6" fill="{col}" fill-opacity="{n(window_op * rng.uniform(0.5, 1))}"/>')
            x += w - rng.uniform(0.5, 3)
        return out
    body += skyline(372, 50, 150, 16, 34, "url(#farTower)", ["#ffd9a0", "#ffc1d6"], 0.45, 0.2, 0)
    body.append('<rect x="0" y="380" width="320" height="30" fill="#ff9a80" fill-opacity="0.08"/>')
    body += skyline(418, 30, 120, 20, 44, "url(#nearTower)", ["#ffd98a", "#ffe6b0", "#fff2d6", "#ffb870"], 0.9, 0.32, 1)
    body.append(f'<rect x="0" y="440" width="{W}" height="40" fill="url(#street)"/>')
    return doc(W, H, defs, body)

def sunburst():
    defs = [rad("vignette", [(0, "#ffffff", 0), (0.6, "#b45a3c", 0), (1, "#8c3f2c", 0.35)], 160, 300, 380, user=True),
            rad("sun", [(0, "#fff3d6"), (0.6, "#ffd9a0"), (1, "#f7b877")]),
            rad("sunHalo", [(0, "#fff0cf", 0.6), (1, "#fff0cf", 0)], 160, 480, 200, user=True)]
    cx, cy = 160, 480
    body = [f'<rect width="{W}" height="{H}" fill="#f7d2a4"/>']
    rays = 28
    R = 700
    for i in range(rays):
        if i % 2:
            continue
        a0 = math.radians(180 + i * 180 / rays * 1.0 - 2)
        a1 = math.radians(180 + (i + 1) * 180 / rays * 1.0 - 2)
        p = [(cx, cy), (cx + R * math.cos(a0), cy + R * math.sin(a0)), (cx + R * math.cos(a1), cy + R * math.sin(a1))]
        body.append(f'<polygon points="{pts(p)}" fill="#f2bd89"/>')
    body.append(f'<rect width="{W}" height="{H}" fill="url(#sunHalo)"/>')
    for r, col in [(118, "#f9dcb2"), (102, "#f6c690"), (86, "#f3b277")]:
        body.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{col}"/>')
    body.append(f'<circle cx="{cx}" cy="{cy}" r="70" fill="url(#sun)"/>')
    body.append(f'<rect width="{W}" height="{H}" fill="url(#vignette)"/>')
    # soften the rays where the clock sits
    defs.append(lin("calmTop", [(0, "#fbe3c2", 0.5), (0.28, "#fbe3c2", 0.3), (0.5, "#fbe3c2", 0)]))
    body.append(f'<rect width="{W}" height="{H}" fill="url(#calmTop)"/>')
    return doc(W, H, defs, body)

def pastel_stripes():
    rng = random.Random(3)
    palette = ["#f6d5cf", "#fbe6c4", "#dcebd3", "#cfe2ef", "#e2d6ee", "#f9dfe6", "#d5ece6"]
    body = []
    # diagonal bands, drawn as rotated rectangles over an oversized square
    body.append(f'<rect width="{W}" height="{H}" fill="{palette[0]}"/>')
    body.append('<g transform="translate(160,240) rotate(-32)">')
    y = -420
    k = 0
    while y < 420:
        w = rng.choice([22, 28, 34, 40, 46])
        col = palette[k % len(palette)]
        body.append(f'<rect x="-420" y="{y}" width="840" height="{w + 0.6}" fill="{col}"/>')
        body.append(f'<rect x="-420" y="{y + w - 1.5}" width="840" height="1.5" fill="#ffffff" fill-opacity="0.7"/>')
        if rng.random() < 0.35:
            body.append(f'<rect x="-420" y="{n(y + w / 2 - 0.4)}" width="840" height="0.8" fill="#ffffff" fill-opacity="0.45"/>')
        y += w
        k += 1
    body.append('</g>')
    defs = [lin("sheen", [(0, "#ffffff", 0.35), (0.3, "#ffffff", 0.08), (1, "#ffffff", 0)])]
    body.append(f'<rect width="{W}" height="{H}" fill="url(#sheen)"/>')
    return doc(W, H, defs, body)

def misty_forest():
    rng = random.Random(8)
    defs = [lin("sky", [(0, "#dfe7e4"), (0.5, "#eef1ea"), (1, "#e2e8e1")]),
            lin("mist", [(0, "#f4f6f1", 0), (0.55, "#f4f6f1", 0.75), (1, "#f4f6f1", 0.2)]),
            rad("sun", [(0, "#fffaf0", 0.9), (0.35, "#fff6e6", 0.4), (1, "#fff6e6", 0)], 110, 190, 120, user=True)]
    body = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>', f'<rect width="{W}" height="{H}" fill="url(#sun)"/>']
    layers = [(250, 34, "#b9c9c2", 0.7), (292, 44, "#97aea6", 0.75), (336, 56, "#6f8c84", 0.8), (384, 70, "#48655f", 0.9), (440, 86, "#243a37", 1.0)]
    for k, (base, tall, col, dens) in enumerate(layers):
        # rolling ground line for this layer
        ground = ridge(rng, -10, 330, base, 8, steps=5, decay=0.5)
        gy = lambda x: min(ground, key=lambda p: abs(p[0] - x))[1]
        trees = []
        x = -8
        while x < 330:
            h = tall * rng.uniform(0.55, 1.15)
            w = h * rng.uniform(0.3, 0.38)
            b = gy(x) + 2
            tiers = 4 + int(h / 30)
            P = [(x, b - h)]
            for t in range(1, tiers + 1):
                yy = b - h + h * t / tiers
                ww = w * 0.5 * (0.25 + 0.75 * t / tiers)
                P.append((x + ww, yy))
                if t < tiers:
                    P.append((x + ww * 0.55, yy - 1))
            P.append((x + 1, b)); P.append((x + 1, b + 6))
            Lp = [(2 * x - px, py) for px, py in reversed(P[1:])]
            trees.append(poly_path(P + Lp))
            x += w * rng.uniform(0.45, 0.9) / dens
        body.append(f'<path d="{poly_path([(-10, 490)] + ground + [(330, 490)])}" fill="{col}"/>')
        body.append(f'<path d="{" ".join(trees)}" fill="{col}"/>')
        if k < 4:
            body.append(f'<rect x="0" y="{base - 6}" width="{W}" height="{36 + k * 6}" fill="url(#mist)"/>')
    # a few birds over the valley
    for x, y, s in [(206, 150, 1.0), (222, 160, 0.8), (190, 166, 0.7)]:
        body.append(f'<path d="M{n(x - 6 * s)},{n(y)} Q{n(x - 3 * s)},{n(y - 3.4 * s)} {x},{n(y + 0.5 * s)} Q{n(x + 3 * s)},{n(y - 3.4 * s)} {n(x + 6 * s)},{n(y)}" fill="none" stroke="#5e6f6a" stroke-width="1" stroke-linecap="round" stroke-linejoin="round"/>')
    return doc(W, H, defs, body)

def main():
    write("backgrounds", "11-city_night.svg", city_night())
    write("backgrounds", "12-sunburst.svg", sunburst())
    write("backgrounds", "13-pastel_stripes.svg", pastel_stripes())
    write("backgrounds", "14-misty_forest.svg", misty_forest())

if __name__ == "__main__":
    main()
