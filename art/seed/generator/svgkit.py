"""Small helpers that write SVG Tiny 1.2: number formatting, paths, gradients, colour mixing and
the geometry the pictures share (ridges, stars, hearts, offset outlines)."""
import math, random, os

OUT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

def n(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s

def pts(points):
    return " ".join(f"{n(x)},{n(y)}" for x, y in points)

def poly_path(points, close=True):
    d = "M" + " L".join(f"{n(x)},{n(y)}" for x, y in points)
    return d + (" Z" if close else "")

def smooth_path(points, close=True, tension=1.0):
    """Catmull-Rom through the points, as cubic Beziers."""
    P = list(points)
    m = len(P)
    if close:
        get = lambda i: P[i % m]
        segs = range(m)
    else:
        get = lambda i: P[max(0, min(m - 1, i))]
        segs = range(m - 1)
    d = f"M{n(P[0][0])},{n(P[0][1])}"
    for i in segs:
        p0, p1, p2, p3 = get(i - 1), get(i), get(i + 1), get(i + 2)
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d += f" C{n(c1[0])},{n(c1[1])} {n(c2[0])},{n(c2[1])} {n(p2[0])},{n(p2[1])}"
    return d + (" Z" if close else "")

def lin(id_, stops, x1=0, y1=0, x2=0, y2=1, user=False, extra=""):
    units = ' gradientUnits="userSpaceOnUse"' if user else ""
    s = f'<linearGradient id="{id_}" x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}"{units}{extra}>'
    for st in stops:
        off, col = st[0], st[1]
        op = st[2] if len(st) > 2 else 1
        s += f'<stop offset="{n(off)}" stop-color="{col}"' + (f' stop-opacity="{n(op)}"' if op != 1 else "") + "/>"
    return s + "</linearGradient>"

def rad(id_, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False, extra=""):
    units = ' gradientUnits="userSpaceOnUse"' if user else ""
    f = ""
    if fx is not None:
        f = f' fx="{n(fx)}" fy="{n(fy)}"'
    s = f'<radialGradient id="{id_}" cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}"{f}{units}{extra}>'
    for st in stops:
        off, col = st[0], st[1]
        op = st[2] if len(st) > 2 else 1
        s += f'<stop offset="{n(off)}" stop-color="{col}"' + (f' stop-opacity="{n(op)}"' if op != 1 else "") + "/>"
    return s + "</radialGradient>"

def doc(w, h, defs, body, title=""):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
           f'width="{n(w)}" height="{n(h)}" viewBox="0 0 {n(w)} {n(h)}">']
    if title:
        out.append(f"<title>{title}</title>")
    if defs:
        out.append("<defs>")
        out.extend(defs)
        out.append("</defs>")
    out.extend(body)
    out.append("</svg>")
    return "\n".join(out) + "\n"

def write(kind, name, text):
    folder = os.path.join(OUT, kind)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w") as f:
        f.write(text)

def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    c = [round(a[i] + (b[i] - a[i]) * t) for i in range(3)]
    return "#" + "".join(f"{max(0, min(255, v)):02x}" for v in c)

def ramp(stops, t):
    """stops: list of (t, colour)."""
    t = max(0.0, min(1.0, t))
    for i in range(len(stops) - 1):
        t0, c0 = stops[i]
        t1, c1 = stops[i + 1]
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0)
    return stops[-1][1]

def shade(c, f):
    """f > 0 lightens towards white, f < 0 darkens towards black."""
    return mix(c, "#ffffff", f) if f >= 0 else mix(c, "#000000", -f)

def ridge(rng, x0, x1, base, rough, steps=7, decay=0.55):
    """Midpoint displacement ridge line, returns points from x0 to x1."""
    points = [(x0, base + rng.uniform(-rough, rough)), (x1, base + rng.uniform(-rough, rough))]
    amp = rough
    for _ in range(steps):
        new = []
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            new.append((ax, ay))
            new.append(((ax + bx) / 2, (ay + by) / 2 + rng.uniform(-amp, amp)))
        new.append(points[-1])
        points = new
        amp *= decay
    return points

def star_points(cx, cy, r_out, r_in, k=5, rot=-90):
    P = []
    for i in range(2 * k):
        a = math.radians(rot + i * 180 / k)
        r = r_out if i % 2 == 0 else r_in
        P.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return P

def offset_polygon(P, d, miter=4.0):
    """Offsets a simple polygon (clockwise in screen coords) outward by d with mitred joins."""
    m = len(P)
    # orientation
    area = sum(P[i][0] * P[(i + 1) % m][1] - P[(i + 1) % m][0] * P[i][1] for i in range(m))
    sign = 1 if area > 0 else -1
    lines = []
    for i in range(m):
        (ax, ay), (bx, by) = P[i], P[(i + 1) % m]
        dx, dy = bx - ax, by - ay
        L = math.hypot(dx, dy)
        nx, ny = dy / L * sign, -dx / L * sign
        lines.append(((ax + nx * d, ay + ny * d), (dx, dy)))
    out = []
    for i in range(m):
        (p1, d1), (p2, d2) = lines[i - 1], lines[i]
        den = d1[0] * d2[1] - d1[1] * d2[0]
        if abs(den) < 1e-9:
            out.append(p2)
            continue
        t = ((p2[0] - p1[0]) * d2[1] - (p2[1] - p1[1]) * d2[0]) / den
        q = (p1[0] + d1[0] * t, p1[1] + d1[1] * t)
        if math.hypot(q[0] - P[i][0], q[1] - P[i][1]) > abs(d) * miter:
            # too sharp a corner: bevel it instead of a long spike
            out.append((p1[0] + d1[0], p1[1] + d1[1]))
            out.append(p2)
        else:
            out.append(q)
    return out

def rect_path(x, y, w, h):
    return f"M{n(x)},{n(y)} H{n(x + w)} V{n(y + h)} H{n(x)} Z"

def rrect_path(x, y, w, h, r):
    return (f"M{n(x + r)},{n(y)} H{n(x + w - r)} A{n(r)},{n(r)} 0 0 1 {n(x + w)},{n(y + r)} "
            f"V{n(y + h - r)} A{n(r)},{n(r)} 0 0 1 {n(x + w - r)},{n(y + h)} H{n(x + r)} "
            f"A{n(r)},{n(r)} 0 0 1 {n(x)},{n(y + h - r)} V{n(y + r)} A{n(r)},{n(r)} 0 0 1 {n(x + r)},{n(y)} Z")

def circle_path(cx, cy, r):
    return (f"M{n(cx - r)},{n(cy)} A{n(r)},{n(r)} 0 1 0 {n(cx + r)},{n(cy)} "
            f"A{n(r)},{n(r)} 0 1 0 {n(cx - r)},{n(cy)} Z")

def heart_shape(cx, top, width, height, d=0.0, lobe=0.56, samples=90):
    """A heart made of two circles and the lines tangent to them; d > 0 gives the exact outward offset."""
    r = width / 2 * lobe
    a = width / 2 - r
    cy0 = top + r
    tip = (cx, top + height)
    C2 = (cx + a, cy0)
    vx, vy = tip[0] - C2[0], tip[1] - C2[1]
    D = math.hypot(vx, vy)
    beta = math.acos(r / D)
    base = math.atan2(vy, vx)
    phi_p = base - beta  # the tangent point on the outer right side
    nrm = (math.cos(phi_p), math.sin(phi_p))
    P = (C2[0] + r * nrm[0], C2[1] + r * nrm[1])
    u = (tip[0] - P[0], tip[1] - P[1])
    R = r + d
    Pd = (C2[0] + R * nrm[0], C2[1] + R * nrm[1])
    t = (cx - Pd[0]) / u[0]
    tip_d = (cx, Pd[1] + t * u[1])
    cusp_y = cy0 - math.sqrt(max(0.0, R * R - a * a))
    phi_c = math.atan2(cusp_y - cy0, cx - C2[0])
    right = []
    for i in range(samples + 1):
        ph = phi_c + (phi_p - phi_c) * i / samples
        right.append((C2[0] + R * math.cos(ph), C2[1] + R * math.sin(ph)))
    left = [(2 * cx - x, y) for x, y in reversed(right)]
    return right + [tip_d] + left
