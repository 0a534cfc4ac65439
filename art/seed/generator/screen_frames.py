"""Full-screen frames (320 x 480): each window is the fully transparent part, cut out with even-odd fills."""
from svgkit import *

def inside_rect(x, y, r, pad=0):
    return r[0] - pad <= x <= r[0] + r[2] + pad and r[1] - pad <= y <= r[1] + r[3] + pad

def instant_photo():
    W, H = 320, 480
    rng = random.Random(2)
    win = (20, 124, 280, 280)
    defs = [lin("card", [(0, "#fdfcf9"), (0.6, "#f8f6f0"), (1, "#efebe2")]),
            lin("edgeTop", [(0, "#000000", 0.16), (1, "#000000", 0)])]
    x, y, w, h = win
    body = [f'<path d="{rect_path(0, 0, W, H)} {rect_path(x, y, w, h)}" fill="url(#card)" fill-rule="evenodd"/>']
    # the card's grain, kept off the window
    for i in range(700):
        px, py = rng.uniform(0, W), rng.uniform(0, H)
        if inside_rect(px, py, win, 1.5):
            continue
        body.append(f'<circle cx="{n(px)}" cy="{n(py)}" r="{n(rng.uniform(0.25, 0.6))}" fill="#8a7d66" fill-opacity="{n(rng.uniform(0.04, 0.1))}"/>')
    # a slightly pressed edge round the print: dark just outside it, light beyond
    body.append(f'<path d="{rect_path(x - 1.2, y - 1.2, w + 2.4, h + 2.4)} {rect_path(x, y, w, h)}" fill="#5a5040" fill-opacity="0.22" fill-rule="evenodd"/>')
    body.append(f'<path d="{rect_path(x - 2.4, y - 2.4, w + 4.8, h + 4.8)} {rect_path(x - 1.2, y - 1.2, w + 2.4, h + 2.4)}" fill="#ffffff" fill-opacity="0.8" fill-rule="evenodd"/>')
    # the outer edge of the card
    body.append(f'<path d="{rect_path(0, 0, W, H)} {rect_path(1, 1, W - 2, H - 2)}" fill="#d9d3c7" fill-opacity="0.8" fill-rule="evenodd"/>')
    return doc(W, H, defs, body)

def rounded_glass():
    W, H = 320, 480
    x, y, w, h, r = 14, 128, 292, 338, 26
    defs = [lin("frost", [(0, "#ffffff", 0.88), (0.25, "#fbfcff", 0.8), (1, "#f2f5fa", 0.72)])]
    body = [f'<path d="{rect_path(0, 0, W, H)} {rrect_path(x, y, w, h, r)}" fill="url(#frost)" fill-rule="evenodd"/>']
    # a white rim and a faint dark line outside it, so the window reads over light and dark photos
    body.append(f'<path d="{rrect_path(x - 3, y - 3, w + 6, h + 6, r + 3)} {rrect_path(x, y, w, h, r)}" fill="#ffffff" fill-opacity="0.95" fill-rule="evenodd"/>')
    body.append(f'<path d="{rrect_path(x - 4, y - 4, w + 8, h + 8, r + 4)} {rrect_path(x - 3, y - 3, w + 6, h + 6, r + 3)}" fill="#2a3448" fill-opacity="0.16" fill-rule="evenodd"/>')
    # the frame's own edge
    body.append(f'<path d="{rect_path(0, 0, W, H)} {rect_path(1, 1, W - 2, H - 2)}" fill="#ffffff" fill-opacity="0.6" fill-rule="evenodd"/>')
    return doc(W, H, defs, body)

def heart_window():
    W, H = 320, 480
    rng = random.Random(4)
    hx = lambda d=0.0: heart_shape(160, 178, 276, 254, d)
    heart = hx()
    def ring(outer, inner):
        return f"{poly_path(outer)} {poly_path(inner)}"
    defs = [lin("paper", [(0, "#f9e1e2"), (0.5, "#f4cfd4"), (1, "#eab6bf")]),
            rad("blush", [(0, "#ffffff", 0.35), (1, "#ffffff", 0)], 160, 300, 240, user=True)]
    body = [f'<path d="{rect_path(0, 0, W, H)} {poly_path(heart)}" fill="url(#paper)" fill-rule="evenodd"/>']
    # little hearts scattered over the paper, a few only near the top
    for i in range(90):
        px, py = rng.uniform(0, W), rng.uniform(0, H)
        hs = rng.uniform(5, 11)
        if py < 130 and rng.random() < 0.6:
            continue
        # keep clear of the window and its stitching
        d = min(math.hypot(px - hx, py - hy) for hx, hy in heart[::6])
        inside = abs(px - 160) < 120 and 200 < py < 400
        if d < 22 + hs or inside:
            continue
        small = heart_shape(px, py - hs * 0.45, hs, hs * 0.9, samples=10)
        rot = rng.uniform(-25, 25)
        body.append(f'<path d="{poly_path(small)}" transform="rotate({n(rot)} {n(px)} {n(py)})" fill="#ffffff" fill-opacity="{n(rng.uniform(0.35, 0.6))}"/>')
    o3, o5, o12 = hx(3), hx(4.6), hx(12)
    body.append(f'<path d="{ring(o3, heart)}" fill="#b8707e" fill-opacity="0.45" fill-rule="evenodd"/>')
    body.append(f'<path d="{ring(o5, o3)}" fill="#ffffff" fill-opacity="0.75" fill-rule="evenodd"/>')
    body.append(f'<path d="{poly_path(o12)}" fill="none" stroke="#ffffff" stroke-width="1.6" stroke-dasharray="5,4" stroke-linecap="round" stroke-opacity="0.95"/>')
    body.append(f'<path d="{poly_path([(x + 0.6, y + 0.8) for x, y in o12])}" fill="none" stroke="#b8707e" stroke-width="1.6" stroke-dasharray="5,4" stroke-linecap="round" stroke-opacity="0.25"/>')
    return doc(W, H, defs, body)

def circle_ring():
    W, H = 320, 480
    rng = random.Random(6)
    cx, cy, R = 160, 296, 128
    defs = [rad("velvet", [(0, "#2f3d72"), (0.55, "#1f2a52"), (1, "#11172f")], cx, cy, 360, user=True),
            lin("gold", [(0, "#fbe7a8"), (0.3, "#d3a548"), (0.55, "#f6dc8f"), (0.8, "#a57a2a"), (1, "#e9c96f")], 0, 0, 1, 1),
            rad("glow", [(0, "#ffd98a", 0), (R / 190, "#ffd98a", 0), (136 / 190, "#ffd98a", 0.42), (1, "#ffd98a", 0)], cx, cy, 190, user=True)]
    body = [f'<path d="{rect_path(0, 0, W, H)} {circle_path(cx, cy, R)}" fill="url(#velvet)" fill-rule="evenodd"/>']
    for i in range(120):
        px, py = rng.uniform(0, W), rng.uniform(0, H)
        if math.hypot(px - cx, py - cy) < R + 50:
            continue
        body.append(f'<circle cx="{n(px)}" cy="{n(py)}" r="{n(rng.uniform(0.3, 0.9))}" fill="#fff4d8" fill-opacity="{n(rng.uniform(0.2, 0.6))}"/>')
    body.append(f'<path d="{circle_path(cx, cy, 190)} {circle_path(cx, cy, R)}" fill="url(#glow)" fill-rule="evenodd"/>')
    body.append(f'<path d="{circle_path(cx, cy, R + 8)} {circle_path(cx, cy, R)}" fill="url(#gold)" fill-rule="evenodd"/>')
    body.append(f'<path d="{circle_path(cx, cy, R + 1)} {circle_path(cx, cy, R)}" fill="#3b2a0c" fill-opacity="0.5" fill-rule="evenodd"/>')
    body.append(f'<circle cx="{cx}" cy="{cy}" r="{R + 18}" fill="none" stroke="#f3d58a" stroke-width="0.8" stroke-opacity="0.55"/>')
    for k in range(48):
        a = math.radians(k * 7.5)
        body.append(f'<circle cx="{n(cx + (R + 18) * math.cos(a))}" cy="{n(cy + (R + 18) * math.sin(a))}" r="{1.3 if k % 4 == 0 else 0.7}" fill="#f8e1a0" fill-opacity="0.8"/>')
    return doc(W, H, defs, body)

def rounded_star(cx, cy, R, r, k=0.14, samples=6):
    P = star_points(cx, cy, R, r)
    out = []
    m = len(P)
    for i in range(m):
        if i % 2 == 1:
            out.append(P[i])
            continue
        V = P[i]; A = P[i - 1]; B = P[(i + 1) % m]
        a = (V[0] + (A[0] - V[0]) * k, V[1] + (A[1] - V[1]) * k)
        b = (V[0] + (B[0] - V[0]) * k, V[1] + (B[1] - V[1]) * k)
        for s in range(samples + 1):
            t = s / samples
            x = (1 - t) ** 2 * a[0] + 2 * (1 - t) * t * V[0] + t * t * b[0]
            y = (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * V[1] + t * t * b[1]
            out.append((x, y))
    return out

def star_window():
    W, H = 320, 480
    rng = random.Random(12)
    star = rounded_star(160, 304, 152, 66, k=0.12)
    defs = [lin("night", [(0, "#151a44"), (0.5, "#242a66"), (1, "#3b2d70")]),
            lin("gold", [(0, "#fff0b8"), (0.35, "#e2b552"), (0.6, "#fbe39a"), (1, "#b8862e")], 0, 0, 1, 1)]
    body = [f'<path d="{rect_path(0, 0, W, H)} {poly_path(star)}" fill="url(#night)" fill-rule="evenodd"/>']
    for i in range(200):
        px, py = rng.uniform(0, W), rng.uniform(0, H)
        d = min(math.hypot(px - x, py - y) for x, y in star[::2])
        if d < 14 or (abs(px - 160) < 60 and 200 < py < 400):
            continue
        body.append(f'<circle cx="{n(px)}" cy="{n(py)}" r="{n(rng.uniform(0.3, 1.0))}" fill="#fff8e6" fill-opacity="{n(rng.uniform(0.25, 0.85))}"/>')
    for px, py, s in [(40, 180, 1.0), (286, 150, 0.8), (36, 420, 0.9), (292, 444, 1.1), (70, 60, 0.6), (250, 80, 0.7)]:
        l = 7 * s
        body.append(f'<path d="M{n(px - l)},{py} Q{px},{py} {px},{n(py - l)} Q{px},{py} {n(px + l)},{py} Q{px},{py} {px},{n(py + l)} Q{px},{py} {n(px - l)},{py} Z" fill="#fff1c4" fill-opacity="0.9"/>')
    o6 = offset_polygon(star, 6)
    o7 = offset_polygon(star, 7.2)
    body.append(f'<path d="{poly_path(o7)} {poly_path(star)}" fill="#0b0e26" fill-opacity="0.5" fill-rule="evenodd"/>')
    body.append(f'<path d="{poly_path(o6)} {poly_path(star)}" fill="url(#gold)" fill-rule="evenodd"/>')
    o1 = offset_polygon(star, 1)
    body.append(f'<path d="{poly_path(o1)} {poly_path(star)}" fill="#6b4a12" fill-opacity="0.45" fill-rule="evenodd"/>')
    return doc(W, H, defs, body)

def scallop_window(x0, y0, w, h, size):
    nx = max(1, round(w / size)); ny = max(1, round(h / size))
    sx, sy = w / nx, h / ny
    d = f"M{n(x0)},{n(y0)}"
    for i in range(1, nx + 1):
        d += f" A{n(sx / 2)},{n(sx / 2)} 0 0 0 {n(x0 + i * sx)},{n(y0)}"
    for i in range(1, ny + 1):
        d += f" A{n(sy / 2)},{n(sy / 2)} 0 0 0 {n(x0 + w)},{n(y0 + i * sy)}"
    for i in range(1, nx + 1):
        d += f" A{n(sx / 2)},{n(sx / 2)} 0 0 0 {n(x0 + w - i * sx)},{n(y0 + h)}"
    for i in range(1, ny + 1):
        d += f" A{n(sy / 2)},{n(sy / 2)} 0 0 0 {n(x0)},{n(y0 + h - i * sy)}"
    return d + " Z", (nx, ny, sx, sy)

def lace_frame():
    W, H = 320, 480
    x0, y0, w, h = 30, 138, 260, 312
    win, (nx, ny, sx, sy) = scallop_window(x0, y0, w, h, 26)
    defs = [lin("ivory", [(0, "#fdf9f1"), (1, "#f3eadb")], 0, 0, 0, H, user=True),
            rad("eyelet", [(0, "#d9c7a8"), (0.7, "#e6d7bd"), (1, "#f7efe0")], 0.45, 0.4, 0.6)]
    body = [f'<path d="{rect_path(0, 0, W, H)} {win}" fill="url(#ivory)" fill-rule="evenodd"/>']
    # round off the corners of the window, where two rows of scallops meet
    for cx, cy in [(x0, y0), (x0 + w, y0), (x0 + w, y0 + h), (x0, y0 + h)]:
        body.append(f'<circle cx="{cx}" cy="{cy}" r="{n(sx * 0.62)}" fill="url(#ivory)"/>')
    # eyelets follow the scallops, then a ring of dots and a stitched line further out
    def along(offset, spacing_div=1):
        P = []
        for i in range(nx * spacing_div):
            t = (i + 0.5) / spacing_div
            P.append((x0 + t * sx, y0 - offset)); P.append((x0 + t * sx, y0 + h + offset))
        for i in range(ny * spacing_div):
            t = (i + 0.5) / spacing_div
            P.append((x0 - offset, y0 + t * sy)); P.append((x0 + w + offset, y0 + t * sy))
        return P
    for px, py in along(7):
        body.append(f'<circle cx="{n(px)}" cy="{n(py)}" r="3.4" fill="url(#eyelet)"/>')
        body.append(f'<circle cx="{n(px)}" cy="{n(py)}" r="3.4" fill="none" stroke="#cbb793" stroke-width="0.7" stroke-opacity="0.7"/>')
    for px, py in along(16, 2):
        body.append(f'<circle cx="{n(px)}" cy="{n(py)}" r="1.2" fill="#d8c6a6" fill-opacity="0.9"/>')
    body.append(f'<path d="{rrect_path(x0 - 24, y0 - 24, w + 48, h + 48, 10)}" fill="none" stroke="#d2bf9c" stroke-width="1" stroke-dasharray="3,3"/>')
    # four-petal flowers at the corners and the middle of each side
    def flower(cx, cy, s):
        out = []
        for a in (0, 90, 180, 270):
            out.append(f'<ellipse cx="{n(cx)}" cy="{n(cy - 5 * s)}" rx="{n(2.6 * s)}" ry="{n(4.6 * s)}" transform="rotate({a} {n(cx)} {n(cy)})" fill="#eadcc1"/>')
            out.append(f'<ellipse cx="{n(cx)}" cy="{n(cy - 5 * s)}" rx="{n(2.6 * s)}" ry="{n(4.6 * s)}" transform="rotate({a} {n(cx)} {n(cy)})" fill="none" stroke="#c9b48f" stroke-width="0.6"/>')
        for a in (45, 135, 225, 315):
            out.append(f'<ellipse cx="{n(cx)}" cy="{n(cy - 5 * s)}" rx="{n(1.2 * s)}" ry="{n(2.6 * s)}" transform="rotate({a} {n(cx)} {n(cy)})" fill="#d8c6a6"/>')
        out.append(f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(2 * s)}" fill="#c9b48f"/>')
        return out
    for cx, cy in [(x0 - 24, y0 - 24), (x0 + w + 24, y0 - 24), (x0 - 24, y0 + h + 24), (x0 + w + 24, y0 + h + 24)]:
        body += flower(cx, cy, 1.3)
    for cx, cy in [(160, y0 - 24), (160, y0 + h + 24)]:
        body += flower(cx, cy, 1.0)
    # a lace border along the top edge of the screen, away from the clock's middle
    for i in range(16):
        cxp = 10 + i * 20
        body.append(f'<path d="M{cxp - 10},0 A10,10 0 0 0 {cxp + 10},0 Z" fill="#efe4d0"/>')
        body.append(f'<circle cx="{cxp}" cy="4" r="2" fill="url(#eyelet)"/>')
    for i in range(16):
        cxp = 10 + i * 20
        body.append(f'<path d="M{cxp - 10},{H} A10,10 0 0 1 {cxp + 10},{H} Z" fill="#efe4d0"/>')
        body.append(f'<circle cx="{cxp}" cy="{H - 4}" r="2" fill="url(#eyelet)"/>')
    return doc(W, H, defs, body)

def main():
    write("frames", "01-instant_photo.svg", instant_photo())
    write("frames", "02-rounded_glass.svg", rounded_glass())
    write("frames", "03-heart_window.svg", heart_window())
    write("frames", "04-circle_ring.svg", circle_ring())
    write("frames", "05-star_window.svg", star_window())
    write("frames", "06-lace_scallop.svg", lace_frame())

if __name__ == "__main__":
    main()
