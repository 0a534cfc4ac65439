"""Speech bubbles (150 x 110)."""
from svgkit import *

INK = "#34343e"

def shadowed(d, fill, stroke=INK, sw=2.6, dx=2, dy=3, extra=""):
    return [f'<path d="{d}" transform="translate({dx},{dy})" fill="#1a1a2a" fill-opacity="0.14" stroke="#1a1a2a" stroke-opacity="0.14" stroke-width="{sw}" stroke-linejoin="round"/>',
            f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"{extra}/>']

def ellipse_with_tail(cx, cy, rx, ry, a_start, a_end, tip, samples=120):
    """An ellipse whose outline leaves for a tail between two angles (degrees, clockwise on screen)."""
    P = []
    span = (a_start - a_end) % 360
    for i in range(samples + 1):
        a = math.radians(a_end + span * i / samples)
        P.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return P + [tip]

def round_bubble():
    W, H = 150, 110
    defs = [lin("fill", [(0, "#ffffff"), (1, "#eef0f6")])]
    P = ellipse_with_tail(78, 47, 66, 40, 112, 132, (24, 104))
    # a softly curved tail: replace the straight tip lines by curves
    start, end = P[-2], P[0]
    body_pts = P[:-1]
    d = "M" + " L".join(f"{n(x)},{n(y)}" for x, y in body_pts)
    d += f" Q{n(start[0] - 8)},{n(start[1] + 14)} 24,104 Q{n(end[0] - 4)},{n(end[1] + 10)} {n(end[0])},{n(end[1])} Z"
    body = shadowed(d, "url(#fill)")
    body.append('<ellipse cx="52" cy="26" rx="20" ry="7" transform="rotate(-18 52 26)" fill="#ffffff" fill-opacity="0.9"/>')
    return doc(W, H, defs, body)

def thought_bubble():
    W, H = 150, 110
    defs = [lin("fill", [(0, "#ffffff"), (1, "#eef0f6")], 0, 0, 0, H, user=True)]
    cx, cy, rx, ry = 84, 46, 45, 23
    bumps = []
    count = 11
    for i in range(count):
        a = 2 * math.pi * i / count + 0.2
        r = 16 + 3.5 * math.sin(i * 2.3)
        bumps.append((cx + rx * math.cos(a), cy + ry * math.sin(a), r))
    trail = [(38, 84, 7.5), (24, 98, 4.8)]
    shapes = [f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"'] + [f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(r)}"' for x, y, r in bumps]
    trails = [f'<circle cx="{x}" cy="{y}" r="{r}"' for x, y, r in trail]
    body = []
    # the shadow, then the outline of the whole cloud (every part stroked), then every part filled
    for s in shapes + trails:
        body.append(f'{s} transform="translate(2,3)" fill="#1a1a2a" fill-opacity="0.05" stroke="#1a1a2a" stroke-opacity="0.05" stroke-width="5"/>')
    for s in shapes + trails:
        body.append(f'{s} fill="{INK}" stroke="{INK}" stroke-width="5.2"/>')
    for s in shapes + trails:
        body.append(f'{s} fill="url(#fill)"/>')
    body.append('<ellipse cx="58" cy="24" rx="16" ry="6" transform="rotate(-14 58 24)" fill="#ffffff" fill-opacity="0.9"/>')
    return doc(W, H, defs, body)

def shout_bubble():
    W, H = 150, 110
    rng = random.Random(8)
    cx, cy = 80, 50
    P = []
    k = 18
    for i in range(2 * k):
        a = 2 * math.pi * i / (2 * k) - math.pi / 2
        if i % 2 == 0:
            rx, ry = 64 + rng.uniform(-4, 4), 44 + rng.uniform(-3, 3)
        else:
            rx, ry = 48 + rng.uniform(-3, 3), 30 + rng.uniform(-2, 2)
        P.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    # one long spike down to the left is the tail
    tail_index = 24
    P[tail_index] = (14, 104)
    defs = [rad("fill", [(0, "#fff7b0"), (0.6, "#ffe35a"), (1, "#ffc53a")], 0.45, 0.42, 0.6),
            rad("inner", [(0, "#ffffff", 0.55), (1, "#ffffff", 0)], 0.5, 0.5, 0.5)]
    d = poly_path(P)
    body = shadowed(d, "url(#fill)", stroke="#d9432b", sw=3)
    inner = poly_path([(cx + (x - cx) * 0.6, cy + (y - cy) * 0.6) for x, y in P[:tail_index] + P[tail_index + 1:]])
    body.append(f'<path d="{inner}" fill="url(#inner)"/>')
    return doc(W, H, defs, body)

def heart_bubble():
    W, H = 150, 110
    heart = heart_shape(80, 6, 118, 94, samples=60)
    defs = [lin("fill", [(0, "#ffb3c8"), (1, "#ff7aa2")]),
            lin("tail", [(0, "#ff9ab6"), (1, "#ff7aa2")])]
    tail = "M36,62 Q26,84 12,100 Q36,92 52,78 Z"
    hp = poly_path(heart)
    body = []
    for d in (tail, hp):
        body.append(f'<path d="{d}" transform="translate(2,3)" fill="#5a1a2a" fill-opacity="0.1" stroke="#5a1a2a" stroke-opacity="0.1" stroke-width="3" stroke-linejoin="round"/>')
    for d in (tail, hp):
        body.append(f'<path d="{d}" fill="#c2335f" stroke="#c2335f" stroke-width="3" stroke-linejoin="round"/>')
    body.append(f'<path d="{tail}" fill="url(#tail)"/>')
    body.append(f'<path d="{hp}" fill="url(#fill)"/>')
    body.append('<ellipse cx="50" cy="28" rx="14" ry="8" transform="rotate(-35 50 28)" fill="#ffffff" fill-opacity="0.55"/>')
    body.append('<circle cx="40" cy="42" r="3" fill="#ffffff" fill-opacity="0.5"/>')
    return doc(W, H, defs, body)

def main():
    write("decorations", "06-round_bubble.svg", round_bubble())
    write("decorations", "07-thought_bubble.svg", thought_bubble())
    write("decorations", "08-shout_bubble.svg", shout_bubble())
    write("decorations", "09-heart_bubble.svg", heart_bubble())

if __name__ == "__main__":
    main()
