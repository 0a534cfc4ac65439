"""The "Paper & ink" package: six backgrounds of paper, brush and pen (320 x 480). The top third
stays light and calm, since the lock screen's clock is drawn there."""
from demokit import *

W, H = 320, 480
FOLDER = "paper-and-ink/backgrounds"

def paper(defs, top, bottom, rng, grain=500, fibre="#8a7a5a"):
    """A sheet of paper filling the canvas, with its grain."""
    defs.append(lin("paper", [(0, top), (1, bottom)], 0, 0, 0, H, user=True))
    out = [f'<rect width="{W}" height="{H}" fill="url(#paper)"/>']
    for _ in range(grain):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        out.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(rng.uniform(0.25, 0.7))}" fill="{fibre}" '
                   f'fill-opacity="{n(rng.uniform(0.04, 0.1))}"/>')
    return out

def brush_stroke(points, width, rng, taper=0.8, wobble=0.2):
    """A closed outline round a centre line, wide in the middle and thin at both ends, as a brush leaves it."""
    left, right = [], []
    m = len(points)
    for i, (x, y) in enumerate(points):
        ax, ay = points[max(0, i - 1)]
        bx, by = points[min(m - 1, i + 1)]
        dx, dy = bx - ax, by - ay
        L = math.hypot(dx, dy) or 1
        nx, ny = -dy / L, dx / L
        t = i / (m - 1)
        w = width * (1 - taper * abs(2 * t - 1) ** 2) * (1 + rng.uniform(-wobble, wobble)) / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return smooth_path(left + right[::-1])

def ink_mountains():
    rng = random.Random(201)
    defs = []
    body = paper(defs, "#f7f1e3", "#eee4cd", rng)
    for k in range(5):
        defs.append(lin(f"wash{k}", [(0, "#2b2b33", 0.75 - 0.1 * k), (0.6, "#2b2b33", 0.25), (1, "#2b2b33", 0)]))
    # far to near: paler and higher first, each ridge fading into mist at its foot
    for k, (base, rough) in enumerate([(300, 46), (336, 40), (372, 36), (410, 30), (446, 24)]):
        line = ridge(rng, -10, 330, base, rough, steps=6, decay=0.55)
        body.append(f'<path d="{poly_path([(-10, base + 70)] + line + [(330, base + 70)])}" fill="url(#wash{4 - k})"/>')
    body.append(f'<rect x="0" y="470" width="{W}" height="10" fill="#2b2b33" fill-opacity="0.35"/>')
    for x, y, s in [(76, 214, 1), (94, 206, 0.8), (106, 222, 0.7)]:
        body.append(f'<path d="M{n(x - 7 * s)},{n(y - 2 * s)} Q{n(x - 3 * s)},{n(y - 4 * s)} {x},{y} '
                    f'Q{n(x + 3 * s)},{n(y - 4 * s)} {n(x + 7 * s)},{n(y - 2 * s)}" fill="none" stroke="#2b2b33" '
                    f'stroke-width="1.2" stroke-linecap="round"/>')
    # the artist's seal
    body.append('<rect x="262" y="392" width="22" height="22" rx="2" fill="#c0392b" fill-opacity="0.9"/>')
    body.append('<path d="M267,397 H279 M273,397 V409 M267,409 H279" stroke="#f7f1e3" stroke-width="1.6"/>')
    return doc(W, H, defs, body)

def brush_circle():
    rng = random.Random(202)
    defs = []
    body = paper(defs, "#f4efe4", "#e8dfcc", rng)
    cx, cy, r = 160, 320, 100
    # an almost closed circle, drawn in one go from the lower left
    pts_ = []
    for i in range(60):
        a = math.radians(120 + 330 * i / 59)
        rr = r + 4 * math.sin(i / 5)
        pts_.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    body.append(f'<path d="{brush_stroke(pts_, 30, rng, taper=0.7, wobble=0.12)}" fill="#1d1c22" fill-opacity="0.92"/>')
    # dry-brush streaks inside the stroke
    for k in range(6):
        off = rng.uniform(-9, 9)
        streak = [(cx + (r + off) * math.cos(math.radians(a)), cy + (r + off) * math.sin(math.radians(a)))
                  for a in range(150 + k * 20, 260 + k * 25, 10)]
        body.append(f'<path d="{smooth_path(streak, close=False)}" fill="none" stroke="#f4efe4" stroke-opacity="0.35" '
                    f'stroke-width="0.8"/>')
    for _ in range(14):
        a = rng.uniform(0, 2 * math.pi)
        d = r + rng.uniform(22, 60)
        body.append(f'<circle cx="{n(cx + d * math.cos(a))}" cy="{n(cy + d * math.sin(a) * 0.8)}" '
                    f'r="{n(rng.uniform(0.8, 3))}" fill="#1d1c22" fill-opacity="0.8"/>')
    body.append('<rect x="212" y="420" width="18" height="18" rx="2" fill="#c0392b" fill-opacity="0.85"/>')
    return doc(W, H, defs, body)

def fountain_pen():
    rng = random.Random(203)
    defs = []
    body = paper(defs, "#fbfbf7", "#f1f0e8", rng, grain=250, fibre="#6a7a9a")
    dots = []
    for y in range(12, H, 16):
        for x in range(8, W, 16):
            dots.append(f"M{x},{y} h0.01")
    body.append(f'<path d="{" ".join(dots)}" stroke="#8aa0c8" stroke-opacity="0.5" stroke-width="1.3" stroke-linecap="round"/>')
    # a looping line of "handwriting" across the lower half
    line = []
    for i in range(140):
        t = i / 139
        x = 24 + 272 * t + 9 * math.sin(t * 60)
        y = 330 + 26 * math.sin(t * 9) - 12 * math.cos(t * 60)
        line.append((x, y))
    body.append(f'<path d="{smooth_path(line, close=False)}" fill="none" stroke="#1f3a7a" stroke-width="1.6" '
                f'stroke-linecap="round" stroke-linejoin="round"/>')
    body.append('<path d="M60,392 Q150,384 252,396" fill="none" stroke="#1f3a7a" stroke-width="1.2" stroke-opacity="0.8"/>')
    # a blot where the pen rested
    blot = [(250 + (14 + rng.uniform(-3, 5)) * math.cos(a), 420 + (11 + rng.uniform(-3, 4)) * math.sin(a))
            for a in [i * math.pi / 8 for i in range(16)]]
    body.append(f'<path d="{smooth_path(blot)}" fill="#1f3a7a" fill-opacity="0.85"/>')
    # the pen, lying across the corner
    defs.append(lin("barrel", [(0, "#3c3f48"), (0.45, "#15161b"), (1, "#2a2c33")], 0, 0, 0, 1))
    defs.append(lin("nib", [(0, "#f4d58a"), (0.5, "#c9992f"), (1, "#f0cf7a")], 0, 0, 0, 1))
    body.append('<g transform="translate(236,404) rotate(-38)">')
    body.append('<path d="M0,-5 L-26,-3 L-36,0 L-26,3 L0,5 Z" fill="url(#nib)"/>')
    body.append('<path d="M-36,0 L-12,0" stroke="#6b5217" stroke-width="0.7"/>')
    body.append('<rect x="0" y="-7" width="150" height="14" rx="6" fill="url(#barrel)"/>')
    body.append('<rect x="30" y="-7.5" width="6" height="15" fill="#c9992f"/>')
    body.append('</g>')
    return doc(W, H, defs, body)

def origami_cranes():
    rng = random.Random(204)
    defs = []
    body = paper(defs, "#f6efe6", "#efe3d4", rng, grain=300)
    # a faint wave pattern printed on the paper
    for y in range(150, H + 20, 22):
        waves = " ".join(f"M{x},{y} q8,-10 16,0" for x in range(-8 + (y // 22 % 2) * 8, W, 16))
        body.append(f'<path d="{waves}" fill="none" stroke="#c9a98a" stroke-opacity="0.25" stroke-width="0.9"/>')

    def crane(x, y, s, colour, flip=False):
        light, dark = shade(colour, 0.3), shade(colour, -0.25)
        m = -1 if flip else 1
        P = lambda px, py: (x + m * px * s, y + py * s)
        facets = [
            ([P(0, 0), P(-28, -30), P(-6, -4)], light),   # wing up and back
            ([P(0, 0), P(22, -26), P(8, -2)], colour),     # far wing
            ([P(-30, 4), P(0, 0), P(14, 6), P(-4, 14)], dark),  # body
            ([P(14, 6), P(30, -14), P(26, -16), P(8, 2)], colour),  # neck
            ([P(30, -14), P(38, -10), P(28, -12)], dark),  # head
            ([P(-30, 4), P(-46, -12), P(-24, 6)], light),  # tail
        ]
        return [f'<polygon points="{pts(f)}" fill="{c}"/>' for f, c in facets]

    for x, y, s, c, flip in [(120, 250, 1.6, "#d9534f", False), (236, 318, 1.2, "#3f7fbf", True),
                             (92, 392, 1.0, "#e8a33d", False), (220, 430, 0.8, "#5aa36b", True)]:
        body.append(f'<path d="M{x},{n(y - 40 * s)} V-10" stroke="#7a6a58" stroke-opacity="0.35" stroke-width="0.6"/>')
        body += crane(x, y, s, c, flip)
    return doc(W, H, defs, body)

def marbled():
    rng = random.Random(205)
    defs = [lin("ground", [(0, "#f3ead8"), (1, "#e6d7bb")], 0, 0, 0, H, user=True)]
    body = [f'<rect width="{W}" height="{H}" fill="url(#ground)"/>']
    colours = ["#21406b", "#c58b2e", "#7f2f3a", "#2f6b6a", "#f3ead8", "#21406b"]
    # bands of colour combed into waves, then dragged into swirls: each band a wavy strip
    for i in range(34):
        y0 = 150 + i * 10
        c = colours[i % len(colours)]
        top, bottom = [], []
        for k in range(0, 41):
            x = -10 + k * 8.5
            swirl = 18 * math.sin(x / 37 + i * 0.35) + 9 * math.sin(x / 13 + i)
            top.append((x, y0 + swirl))
            bottom.append((x, y0 + swirl + 6 + 3 * math.sin(x / 21 + i)))
        body.append(f'<path d="{smooth_path(top + bottom[::-1])}" fill="{c}" fill-opacity="0.85"/>')
    for _ in range(40):
        x, y = rng.uniform(0, W), rng.uniform(160, H)
        r = rng.uniform(2, 7)
        body.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(r)}" fill="#f3ead8" fill-opacity="0.8"/>')
        body.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(r)}" fill="none" stroke="#21406b" stroke-opacity="0.5" stroke-width="0.6"/>')
    # the marbled sheet is laid on a plain one; its torn top edge shows the paper below
    edge = [(x, 146 + rng.uniform(-2.5, 2.5)) for x in range(-4, W + 8, 4)]
    body.append(f'<path d="{poly_path([(-4, -4), (W + 4, -4)] + edge[::-1])}" fill="url(#ground)"/>')
    body.append(f'<path d="{poly_path(edge, close=False)}" fill="none" stroke="#b9a27a" stroke-width="0.8"/>')
    return doc(W, H, defs, body)

def ink_botanicals():
    rng = random.Random(206)
    defs = []
    body = paper(defs, "#f5f0e2", "#ebe1c8", rng)
    INK = "#2d3a2e"

    def leaf(x, y, length, angle, width=0.32):
        a = math.radians(angle)
        tx, ty = x + length * math.cos(a), y + length * math.sin(a)
        nx, ny = -math.sin(a) * length * width, math.cos(a) * length * width
        mx, my = (x + tx) / 2, (y + ty) / 2
        d = (f"M{n(x)},{n(y)} Q{n(mx + nx)},{n(my + ny)} {n(tx)},{n(ty)} Q{n(mx - nx)},{n(my - ny)} {n(x)},{n(y)} Z")
        vein = f"M{n(x)},{n(y)} L{n(tx)},{n(ty)}"
        return [f'<path d="{d}" fill="#6f8f5e" fill-opacity="0.25" stroke="{INK}" stroke-width="1"/>',
                f'<path d="{vein}" stroke="{INK}" stroke-width="0.6"/>']

    def stem(x0, y0, length, angle, bend, leaves):
        out = []
        P = []
        for i in range(21):
            t = i / 20
            a = math.radians(angle + bend * t)
            P.append((x0 + length * t * math.cos(a), y0 + length * t * math.sin(a)))
        out.append(f'<path d="{smooth_path(P, close=False)}" fill="none" stroke="{INK}" stroke-width="1.3" stroke-linecap="round"/>')
        for k in range(leaves):
            i = 4 + k * (16 // max(1, leaves))
            x, y = P[min(i, 20)]
            side = 1 if k % 2 else -1
            out += leaf(x, y, rng.uniform(20, 30), angle + bend * i / 20 + side * rng.uniform(35, 55))
        x, y = P[-1]
        out += leaf(x, y, 24, angle + bend)
        return out

    body += stem(60, 480, 260, -80, 18, 7)
    body += stem(110, 480, 200, -70, 30, 5)
    body += stem(260, 480, 240, -100, -22, 6)
    body += stem(220, 480, 150, -115, -10, 4)
    for x, y in [(150, 300), (196, 262), (118, 340)]:
        for k in range(5):
            a = math.radians(k * 72 - 90)
            body.append(f'<ellipse cx="{n(x + 5 * math.cos(a))}" cy="{n(y + 5 * math.sin(a))}" rx="4.5" ry="2.6" '
                        f'transform="rotate({n(k * 72 - 90)} {n(x + 5 * math.cos(a))} {n(y + 5 * math.sin(a))})" '
                        f'fill="#d98e8e" fill-opacity="0.6" stroke="{INK}" stroke-width="0.7"/>')
        body.append(f'<circle cx="{x}" cy="{y}" r="2.2" fill="#e8b04a" stroke="{INK}" stroke-width="0.6"/>')
    return doc(W, H, defs, body)

def main():
    write(FOLDER, "01-ink_mountains.svg", ink_mountains())
    write(FOLDER, "02-brush_circle.svg", brush_circle())
    write(FOLDER, "03-fountain_pen.svg", fountain_pen())
    write(FOLDER, "04-origami_cranes.svg", origami_cranes())
    write(FOLDER, "05-marbled_paper.svg", marbled())
    write(FOLDER, "06-ink_botanicals.svg", ink_botanicals())

if __name__ == "__main__":
    main()
