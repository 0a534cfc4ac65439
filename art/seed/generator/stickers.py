"""Picture stickers, with a white die-cut edge and a soft shadow made of translucent copies."""
from svgkit import *

BORDER = 4.5

def die_cut(shapes, border=BORDER):
    """White die-cut border and a soft shadow round a set of shape elements (each an open tag, no fill)."""
    out = []
    for dx, dy, extra, op in [(1.5, 3, 3.5, 0.07), (1.2, 2.4, 1.5, 0.1)]:
        for s in shapes:
            out.append(f'{s} transform="translate({dx},{dy})" fill="#241a2e" fill-opacity="{op}" stroke="#241a2e" stroke-opacity="{op}" stroke-width="{n(2 * border + extra)}" stroke-linejoin="round" stroke-linecap="round"/>')
    for s in shapes:
        out.append(f'{s} fill="#ffffff" stroke="#ffffff" stroke-width="{n(2 * border)}" stroke-linejoin="round" stroke-linecap="round"/>')
    return out

def heart_sticker():
    W, H = 90, 82
    heart = poly_path(heart_shape(45, 9, 74, 64, samples=50))
    defs = [rad("red", [(0, "#ff8a96"), (0.45, "#f2405a"), (1, "#c21c3e")], 0.38, 0.3, 0.75)]
    body = die_cut([f'<path d="{heart}"'])
    body.append(f'<path d="{heart}" fill="url(#red)"/>')
    body.append(f'<path d="{heart}" fill="none" stroke="#a3122f" stroke-opacity="0.35" stroke-width="1"/>')
    body.append('<ellipse cx="28" cy="26" rx="10" ry="6" transform="rotate(-40 28 26)" fill="#ffffff" fill-opacity="0.65"/>')
    body.append('<circle cx="22" cy="37" r="2.4" fill="#ffffff" fill-opacity="0.55"/>')
    body.append('<path d="M58,52 Q66,44 68,34" fill="none" stroke="#ffffff" stroke-opacity="0.3" stroke-width="2.4" stroke-linecap="round"/>')
    return doc(W, H, defs, body)

def star_sticker():
    W, H = 92, 88
    cx, cy = 46, 47
    P = star_points(cx, cy, 41, 19)
    star = poly_path(P)
    defs = []
    body = die_cut([f'<path d="{star}"'])
    # ten facets, lit from the upper left
    for i in range(10):
        a, b = P[i], P[(i + 1) % 10]
        mx, my = (a[0] + b[0]) / 2 - cx, (a[1] + b[1]) / 2 - cy
        nx, ny = mx / math.hypot(mx, my), my / math.hypot(mx, my)
        # facets leaving a tip clockwise catch the light from the upper left, the others fall in shade
        lightness = -(nx * -0.6 + ny * -0.8)
        base = "#f6c445"
        col = shade(base, 0.45 * max(0, -lightness) + 0.1) if i % 2 == 0 else shade(base, -0.22 * max(0.2, lightness + 0.6))
        body.append(f'<polygon points="{pts([(cx, cy), a, b])}" fill="{col}" stroke="{col}" stroke-width="0.4" stroke-linejoin="round"/>')
    body.append(f'<path d="{star}" fill="none" stroke="#b07d12" stroke-width="1.2" stroke-linejoin="round" stroke-opacity="0.6"/>')
    body.append(f'<circle cx="{cx - 12}" cy="{cy - 14}" r="2.2" fill="#ffffff" fill-opacity="0.85"/>')
    body.append(f'<path d="M{cx - 12},{cy - 21} L{cx - 11.3},{cy - 14.7} L{cx - 5},{cy - 14} L{cx - 11.3},{cy - 13.3} L{cx - 12},{cy - 7} L{cx - 12.7},{cy - 13.3} L{cx - 19},{cy - 14} L{cx - 12.7},{cy - 14.7} Z" fill="#ffffff" fill-opacity="0.9"/>')
    return doc(W, H, defs, body)

def crown_sticker():
    W, H = 104, 86
    crown = ("M16,64 L12,24 L32,42 L40,16 L52,36 L64,16 L72,42 L92,24 L88,64 Z")
    band = "M15,56 H89 V70 Q52,74 15,70 Z"
    pearls = [(12, 22, 5), (40, 14, 5), (52, 12, 6), (64, 14, 5), (92, 22, 5)]
    defs = [lin("gold", [(0, "#fff0a6"), (0.45, "#f2c04a"), (1, "#c98a1c")]),
            lin("bandGold", [(0, "#ffe38a"), (0.5, "#e0a93a"), (1, "#a8700f")]),
            rad("pearl", [(0, "#ffffff"), (0.6, "#f4ecff"), (1, "#c8b8d8")], 0.35, 0.3, 0.7),
            rad("ruby", [(0, "#ff9aa8"), (0.5, "#e0284a"), (1, "#8e0f2a")], 0.35, 0.3, 0.7),
            rad("sapphire", [(0, "#a8d4ff"), (0.5, "#2a6fe0"), (1, "#123a8e")], 0.35, 0.3, 0.7),
            rad("emerald", [(0, "#a8ffd0"), (0.5, "#21b36e"), (1, "#0c6a3e")], 0.35, 0.3, 0.7)]
    shapes = [f'<path d="{crown}"', f'<path d="{band}"'] + [f'<circle cx="{x}" cy="{y}" r="{r}"' for x, y, r in pearls]
    body = ['<g transform="translate(0,5)">'] + die_cut(shapes)
    body.append(f'<path d="{crown}" fill="url(#gold)" stroke="#a8700f" stroke-width="1" stroke-linejoin="round"/>')
    # a lighter face on the left of each point
    body.append('<path d="M16,60 L13.5,28 L30,44 Z M40,20 L34,44 L46,36 Z M64,20 L58,36 L66,42 Z M90,28 L74,44 L86,58 Z" fill="#ffffff" fill-opacity="0.22"/>')
    body.append(f'<path d="{band}" fill="url(#bandGold)" stroke="#a8700f" stroke-width="1" stroke-linejoin="round"/>')
    body.append('<path d="M17,59 H87" stroke="#fff6c8" stroke-opacity="0.7" stroke-width="1"/>')
    for x, y, r in pearls:
        body.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#pearl)" stroke="#a89ab8" stroke-width="0.6"/>')
    body.append('<ellipse cx="52" cy="64" rx="6" ry="4.6" fill="url(#ruby)" stroke="#7a0c22" stroke-width="0.6"/>')
    body.append('<path d="M30,60 L34,64 L30,68 L26,64 Z" fill="url(#sapphire)" stroke="#0f2f70" stroke-width="0.6"/>')
    body.append('<path d="M74,60 L78,64 L74,68 L70,64 Z" fill="url(#emerald)" stroke="#0a5030" stroke-width="0.6"/>')
    body.append('<circle cx="50" cy="62.4" r="1.4" fill="#ffffff" fill-opacity="0.8"/>')
    body.append('</g>')
    return doc(W, H, defs, body)

def sunglasses_sticker():
    W, H = 110, 56
    def lens(cx):
        # a soft cat-eye lens: wider at the top outer corner
        s = 1 if cx > 55 else -1
        return (f"M{n(cx - 19 * s)},{22} C{n(cx - 20 * s)},{12} {n(cx - 6 * s)},{11} {n(cx + 6 * s)},{11} "
                f"C{n(cx + 18 * s)},{11} {n(cx + 24 * s)},{9} {n(cx + 22 * s)},{20} "
                f"C{n(cx + 21 * s)},{33} {n(cx + 12 * s)},{42} {n(cx + 1 * s)},{42} "
                f"C{n(cx - 11 * s)},{42} {n(cx - 18 * s)},{33} {n(cx - 19 * s)},{22} Z")
    left, right = lens(31), lens(79)
    bridge = "M47,19 Q55,13 63,19"
    temples = "M9,18 L3,16 M101,18 L107,16"
    defs = [lin("lensFill", [(0, "#3b2d63"), (0.5, "#a0457a"), (1, "#f39a62")]),
            lin("frame", [(0, "#2a2a33"), (1, "#111116")])]
    body = []
    for dx, dy, op in [(1.5, 3, 0.07), (1.2, 2.4, 0.1)]:
        for d in (left, right):
            body.append(f'<path d="{d}" transform="translate({dx},{dy})" fill="#241a2e" fill-opacity="{op}" stroke="#241a2e" stroke-opacity="{op}" stroke-width="{n(2 * BORDER + 9)}" stroke-linejoin="round"/>')
        for d in (bridge, temples):
            body.append(f'<path d="{d}" transform="translate({dx},{dy})" fill="none" stroke="#241a2e" stroke-opacity="{op}" stroke-width="{n(2 * BORDER + 9)}" stroke-linecap="round"/>')
    for d in (left, right):
        body.append(f'<path d="{d}" fill="#ffffff" stroke="#ffffff" stroke-width="{n(2 * BORDER + 7)}" stroke-linejoin="round"/>')
    for d in (bridge, temples):
        body.append(f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="{n(2 * BORDER + 6)}" stroke-linecap="round"/>')
    body.append(f'<path d="{bridge}" fill="none" stroke="url(#frame)" stroke-width="5" stroke-linecap="round"/>')
    body.append(f'<path d="{temples}" fill="none" stroke="#1c1c22" stroke-width="5" stroke-linecap="round"/>')
    for d in (left, right):
        body.append(f'<path d="{d}" fill="url(#lensFill)" stroke="url(#frame)" stroke-width="6" stroke-linejoin="round"/>')
    # reflections
    for cx in (31, 79):
        body.append(f'<path d="M{cx - 12},{30} L{cx - 2},{16} L{cx + 3},{16} L{cx - 7},{30} Z" fill="#ffffff" fill-opacity="0.35"/>')
        body.append(f'<path d="M{cx + 1},{32} L{cx + 9},{21} L{cx + 11},{21} L{cx + 3},{32} Z" fill="#ffffff" fill-opacity="0.25"/>')
    body.append('<path d="M14,16 Q31,10 46,15" fill="none" stroke="#ffffff" stroke-opacity="0.25" stroke-width="1.2" stroke-linecap="round"/>')
    body.append('<path d="M64,15 Q79,10 96,13" fill="none" stroke="#ffffff" stroke-opacity="0.25" stroke-width="1.2" stroke-linecap="round"/>')
    return doc(W, H, defs, body)

def cat_sticker():
    W, H = 96, 88
    head = ("M48,28 C64,28 80,34 82,52 C84,70 68,80 48,80 C28,80 12,70 14,52 C16,34 32,28 48,28 Z")
    ear_l = "M18,44 L20,12 Q22,8 26,11 L42,29 Z"
    ear_r = "M78,44 L76,12 Q74,8 70,11 L54,29 Z"
    inner_l = "M23,36 L24,17 L36,30 Z"
    inner_r = "M73,36 L72,17 L60,30 Z"
    defs = [rad("fur", [(0, "#ffc27a"), (0.7, "#f2a253"), (1, "#dd8a3a")], 0.5, 0.4, 0.65),
            rad("muzzle", [(0, "#fff6ea"), (1, "#fbe3c6")]),
            rad("eye", [(0, "#cfe88a"), (0.7, "#8cbf3a"), (1, "#5d8a22")], 0.5, 0.45, 0.55)]
    body = die_cut([f'<path d="{head}"', f'<path d="{ear_l}"', f'<path d="{ear_r}"'])
    body.append(f'<path d="{ear_l}" fill="url(#fur)" stroke="#b86a24" stroke-width="1" stroke-linejoin="round"/>')
    body.append(f'<path d="{ear_r}" fill="url(#fur)" stroke="#b86a24" stroke-width="1" stroke-linejoin="round"/>')
    body.append(f'<path d="{inner_l}" fill="#f7b3b0" stroke="#f7b3b0" stroke-width="2" stroke-linejoin="round"/>')
    body.append(f'<path d="{inner_r}" fill="#f7b3b0" stroke="#f7b3b0" stroke-width="2" stroke-linejoin="round"/>')
    body.append(f'<path d="{head}" fill="url(#fur)" stroke="#b86a24" stroke-width="1"/>')
    # tabby marks on the forehead and the cheeks
    body.append('<path d="M48,31 V40 M40,32 Q41,36 42,39 M56,32 Q55,36 54,39 M16,52 H25 M17,58 H25 M80,52 H71 M79,58 H71" fill="none" stroke="#c8712a" stroke-width="2.2" stroke-linecap="round"/>')
    body.append('<ellipse cx="48" cy="65" rx="17" ry="11" fill="url(#muzzle)"/>')
    for ex in (34, 62):
        body.append(f'<ellipse cx="{ex}" cy="51" rx="6.4" ry="7" fill="url(#eye)" stroke="#3c3020" stroke-width="1"/>')
        body.append(f'<ellipse cx="{ex}" cy="51.5" rx="2" ry="5.4" fill="#1e1a14"/>')
        body.append(f'<circle cx="{ex - 2}" cy="48" r="1.6" fill="#ffffff"/>')
    body.append('<path d="M44.5,60 H51.5 Q52,60 51.4,60.8 L48.6,63.6 Q48,64.2 47.4,63.6 L44.6,60.8 Q44,60 44.5,60 Z" fill="#e8777a"/>')
    body.append('<path d="M48,64 V66 M48,66 Q45,70 41,67.5 M48,66 Q51,70 55,67.5" fill="none" stroke="#5a3a2a" stroke-width="1.2" stroke-linecap="round"/>')
    body.append('<path d="M30,63 L8,60 M30,66 L9,68 M66,63 L88,60 M66,66 L87,68" fill="none" stroke="#5a3a2a" stroke-width="0.9" stroke-linecap="round" stroke-opacity="0.7"/>')
    body.append('<ellipse cx="27" cy="66" rx="4.5" ry="2.6" fill="#f58a8a" fill-opacity="0.35"/>')
    body.append('<ellipse cx="69" cy="66" rx="4.5" ry="2.6" fill="#f58a8a" fill-opacity="0.35"/>')
    return doc(W, H, defs, body)

def flower_sticker():
    W, H = 96, 96
    cx, cy = 48, 48
    defs = [rad("petal", [(0, "#fff1f4"), (0.55, "#ffb6c8"), (1, "#f07a98")], 0.5, 0.95, 1.0),
            rad("petalInner", [(0, "#ffffff"), (0.6, "#ffd3de"), (1, "#f596ae")], 0.5, 0.95, 1.0),
            rad("heart", [(0, "#fff0a0"), (0.6, "#f7c23a"), (1, "#d8891e")], 0.4, 0.35, 0.65)]
    petals, inner = [], []
    for k in range(10):
        a = k * 36
        petals.append((f'<path d="M{cx},{cy} C{cx - 15},{cy - 14} {cx - 12},{cy - 38} {cx},{cy - 40} C{cx + 12},{cy - 38} {cx + 15},{cy - 14} {cx},{cy} Z"', a))
    for k in range(10):
        a = k * 36 + 18
        inner.append((f'<path d="M{cx},{cy} C{cx - 9},{cy - 9} {cx - 8},{cy - 25} {cx},{cy - 27} C{cx + 8},{cy - 25} {cx + 9},{cy - 9} {cx},{cy} Z"', a))
    # the die-cut border round the petals, each petal carrying its own rotation
    out = []
    for dx, dy, extra, op in [(1.5, 3, 3.5, 0.07), (1.2, 2.4, 1.5, 0.1)]:
        for p, a in petals:
            out.append(f'{p} transform="translate({dx},{dy}) rotate({a} {cx} {cy})" fill="#241a2e" fill-opacity="{op}" stroke="#241a2e" stroke-opacity="{op}" stroke-width="{n(2 * BORDER + extra)}" stroke-linejoin="round"/>')
    for p, a in petals:
        out.append(f'{p} transform="rotate({a} {cx} {cy})" fill="#ffffff" stroke="#ffffff" stroke-width="{n(2 * BORDER)}" stroke-linejoin="round"/>')
    body = out
    for p, a in petals:
        body.append(f'{p} transform="rotate({a} {cx} {cy})" fill="url(#petal)" stroke="#d9607f" stroke-width="0.7" stroke-opacity="0.6"/>')
    for p, a in inner:
        body.append(f'{p} transform="rotate({a} {cx} {cy})" fill="url(#petalInner)" stroke="#e07a96" stroke-width="0.6" stroke-opacity="0.5"/>')
    body.append(f'<circle cx="{cx}" cy="{cy}" r="10" fill="url(#heart)"/>')
    rng = random.Random(2)
    for i in range(14):
        a = i * 2.4; r = 2 + 6.5 * math.sqrt(i / 14)
        body.append(f'<circle cx="{n(cx + r * math.cos(a))}" cy="{n(cy + r * math.sin(a))}" r="0.9" fill="#a8620f" fill-opacity="0.7"/>')
    body.append(f'<circle cx="{cx - 3.5}" cy="{cy - 4}" r="2.4" fill="#ffffff" fill-opacity="0.6"/>')
    return doc(W, H, defs, body)

def rainbow_sticker():
    W, H = 110, 72
    cx, cy = 55, 60
    bands = [(44, "#f47c7c"), (38, "#f7a65a"), (32, "#f7d55f"), (26, "#8fd19e"), (20, "#7fb2e5"), (14, "#b39ddb")]
    arc = lambda r: f"M{cx - r},{cy} A{r},{r} 0 0 1 {cx + r},{cy}"
    cloud_l = [(14, 58, 9), (24, 54, 11), (34, 60, 8), (8, 63, 6), (22, 64, 8)]
    cloud_r = [(96, 58, 9), (86, 54, 11), (76, 60, 8), (102, 63, 6), (88, 64, 8)]
    defs = [lin("cloud", [(0, "#ffffff"), (1, "#e6ecf6")], 0, 40, 0, 74, user=True)]
    body = []
    outer = f"M{cx - 47},{cy} A47,47 0 0 1 {cx + 47},{cy} L{cx + 11},{cy} A11,11 0 0 0 {cx - 11},{cy} Z"
    shapes = [f'<path d="{outer}"'] + [f'<circle cx="{x}" cy="{y}" r="{r}"' for x, y, r in cloud_l + cloud_r]
    body += die_cut(shapes)
    for r, col in bands:
        body.append(f'<path d="{arc(r)}" fill="none" stroke="{col}" stroke-width="6.4"/>')
    body.append(f'<path d="{arc(46)}" fill="none" stroke="#ffffff" stroke-opacity="0.4" stroke-width="1"/>')
    for x, y, r in cloud_l + cloud_r:
        body.append(f'<circle cx="{x}" cy="{y}" r="{r + 1}" fill="#c9d3e6"/>')
    for x, y, r in cloud_l + cloud_r:
        body.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#cloud)"/>')
    return doc(W, H, defs, body)

def love_stamp():
    W, H = 112, 78
    ink = "#c8283f"
    # letters as strokes, 20 high, with a heart in place of the O
    y0, lh = 25, 22
    L = f"M24.5,{y0} V{y0 + lh} H35.5"
    heart = poly_path(heart_shape(46.5, y0 + 1.5, 19, 19, samples=24))
    V = f"M57.5,{y0} L65,{y0 + lh} L72.5,{y0}"
    E = f"M87.5,{y0} H77.5 V{y0 + lh} H87.5 M77.5,{y0 + lh / 2} H85"
    letters = f"{L} {V} {E}"
    body = ['<g transform="rotate(-8 56 39)">']
    body.append(f'<rect x="8" y="12" width="96" height="54" rx="9" fill="none" stroke="{ink}" stroke-width="3.2" stroke-opacity="0.9"/>')
    body.append(f'<rect x="13.5" y="17.5" width="85" height="43" rx="5.5" fill="none" stroke="{ink}" stroke-width="1.1" stroke-opacity="0.85"/>')
    body.append(f'<path d="{letters}" fill="none" stroke="{ink}" stroke-width="5" stroke-linecap="square" stroke-linejoin="miter" stroke-opacity="0.9"/>')
    body.append(f'<path d="{heart}" fill="{ink}" fill-opacity="0.9"/>')
    # a second, fainter impression where the stamp rocked a little
    body.append(f'<path d="{letters}" transform="translate(0.7,0.5)" fill="none" stroke="{ink}" stroke-width="4" stroke-opacity="0.25"/>')
    dots = " ".join(circle_path(32 + i * 6, 55, 0.9) for i in range(9))
    body.append(f'<path d="{dots}" fill="{ink}" fill-opacity="0.8"/>')
    for hx in (23, 89):
        body.append(f'<path d="{poly_path(heart_shape(hx, 52, 7, 6.4, samples=12))}" fill="{ink}" fill-opacity="0.85"/>')
    body.append('</g>')
    return doc(W, H, [], body)

def main():
    write("decorations", "10-heart.svg", heart_sticker())
    write("decorations", "11-star.svg", star_sticker())
    write("decorations", "12-crown.svg", crown_sticker())
    write("decorations", "13-sunglasses.svg", sunglasses_sticker())
    write("decorations", "14-cat_face.svg", cat_sticker())
    write("decorations", "15-flower.svg", flower_sticker())
    write("decorations", "16-rainbow.svg", rainbow_sticker())
    write("decorations", "17-love_stamp.svg", love_stamp())

if __name__ == "__main__":
    main()
