"""The "Travel" frames package: five full-screen frames (320 x 480). Each window is the fully
transparent part, cut out with even-odd fills and kept clear of every mark, below the clock."""
from demokit import *

W, H = 320, 480
FOLDER = "travel-frames/frames"

def outside(window_path, fill, extra=""):
    """The whole screen but the window."""
    return f'<path d="{rect_path(0, 0, W, H)} {window_path}" fill="{fill}" fill-rule="evenodd"{extra}/>'

def ring(outer, inner, fill, extra=""):
    return f'<path d="{outer} {inner}" fill="{fill}" fill-rule="evenodd"{extra}/>'

def perforated_outline(x, y, w, h, r=4.5, step=13):
    """A stamp's edge: straight sides bitten by half circles."""
    d = f"M{n(x)},{n(y)}"
    k = int(w // step)
    gap = w / k
    for i in range(k):
        cx = x + gap * (i + 0.5)
        d += f" L{n(cx - r)},{n(y)} A{r},{r} 0 0 0 {n(cx + r)},{n(y)}"
    d += f" L{n(x + w)},{n(y)}"
    k = int(h // step)
    gap = h / k
    for i in range(k):
        cy = y + gap * (i + 0.5)
        d += f" L{n(x + w)},{n(cy - r)} A{r},{r} 0 0 0 {n(x + w)},{n(cy + r)}"
    d += f" L{n(x + w)},{n(y + h)}"
    k = int(w // step)
    gap = w / k
    for i in range(k):
        cx = x + w - gap * (i + 0.5)
        d += f" L{n(cx + r)},{n(y + h)} A{r},{r} 0 0 0 {n(cx - r)},{n(y + h)}"
    d += f" L{n(x)},{n(y + h)}"
    k = int(h // step)
    gap = h / k
    for i in range(k):
        cy = y + h - gap * (i + 0.5)
        d += f" L{n(x)},{n(cy + r)} A{r},{r} 0 0 0 {n(x)},{n(cy - r)}"
    return d + " Z"

def postage_stamp():
    rng = random.Random(301)
    defs = [lin("kraft", [(0, "#d8b98c"), (1, "#c49e6c")], 0, 0, 0, H, user=True)]
    sx, sy, sw, sh = 30, 118, 260, 330
    wx, wy, ww, wh = 46, 134, 228, 270
    stamp = perforated_outline(sx, sy, sw, sh)
    window = rect_path(wx, wy, ww, wh)
    body = [f'<path d="{rect_path(0, 0, W, H)} {stamp}" fill="url(#kraft)" fill-rule="evenodd"/>']
    for _ in range(500):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        if sx - 2 < x < sx + sw + 2 and sy - 2 < y < sy + sh + 2:
            continue
        body.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(rng.uniform(0.3, 0.8))}" fill="#6a4a22" fill-opacity="0.1"/>')
    # its shadow shows only where the envelope is
    body.append(ring(perforated_outline(sx + 1.5, sy + 2, sw, sh), stamp, "#3a2a10", ' fill-opacity="0.18"'))
    body.append(ring(stamp, window, "#fbf8f1"))
    body.append(ring(rect_path(wx - 3, wy - 3, ww + 6, wh + 6), window, "#b5452f"))
    body.append(text(wx, sy + sh - 14, "AIR MAIL", 15, "#b5452f", weight="bold", extra=' letter-spacing="2"'))
    body.append(text(wx + ww, sy + sh - 12, "50", 22, "#1f3a6a", family=SERIF, weight="bold", anchor="end"))
    # a postmark over the corner of the envelope, clear of the stamp's window
    body.append('<circle cx="262" cy="92" r="30" fill="none" stroke="#2b2b3a" stroke-opacity="0.55" stroke-width="2"/>')
    body.append(text(262, 89, "PINDREL", 8, "#2b2b3a", weight="bold", anchor="middle", extra=' fill-opacity="0.6"'))
    body.append(text(262, 101, "POST", 8, "#2b2b3a", weight="bold", anchor="middle", extra=' fill-opacity="0.6"'))
    waves = " ".join(f"M{170 - 0 * k},{78 + 8 * k} q10,-5 20,0 t20,0 t20,0 t20,0" for k in range(4))
    body.append(f'<path d="{waves}" fill="none" stroke="#2b2b3a" stroke-opacity="0.45" stroke-width="1.6"/>')
    return doc(W, H, defs, body)

def luggage_tag():
    defs = [lin("card", [(0, "#f2d36b"), (1, "#e3b948")], 0, 0, 0, H, user=True),
            lin("leather", [(0, "#7b4a2a"), (1, "#5a321b")], 0, 0, 0, H, user=True)]
    wx, wy, ww, wh, wr = 40, 150, 240, 280, 18
    window = rrect_path(wx, wy, ww, wh, wr)
    # a leather ground, the tag on it, and the tag's window
    tag = (f"M60,96 L260,96 L296,132 L296,462 L24,462 L24,132 Z")
    body = [outside(tag, "url(#leather)")]
    # the leather's grain, only where the tag leaves it showing
    for y in range(8, H, 12):
        d = f"M0,{y} H{W}" if y < 96 or y > 462 else f"M0,{y} H24 M296,{y} H{W}"
        body.append(f'<path d="{d}" stroke="#000000" stroke-opacity="0.08" stroke-width="1"/>')
    body.append(f'<path d="{tag} {window}" fill="url(#card)" fill-rule="evenodd"/>')
    body.append(f'<path d="{tag}" fill="none" stroke="#a07a1c" stroke-width="1.2"/>')
    body.append(ring(rrect_path(wx - 4, wy - 4, ww + 8, wh + 8, wr + 4), window, "#ffffff", ' fill-opacity="0.85"'))
    # the eyelet and its string, above the window
    body.append(ring(circle_path(160, 118, 9), circle_path(160, 118, 5), "#c7c7cf"))
    body.append('<path d="M160,113 C150,80 120,60 96,0 M160,113 C172,80 200,58 214,0" fill="none" stroke="#f4efe2" '
                'stroke-width="2.4" stroke-linecap="round"/>')
    body.append(text(160, 145, "DESTINATION", 9, "#6b4d0c", weight="bold", anchor="middle", extra=' letter-spacing="3"'))
    body.append(text(160, 452, "FRAGILE  \u00b7  HANDLE WITH CARE", 8, "#6b4d0c", anchor="middle", extra=' letter-spacing="1"'))
    return doc(W, H, defs, body)

def porthole():
    rng = random.Random(303)
    cx, cy, R = 160, 292, 118
    defs = [lin("hull", [(0, "#2f5d7c"), (1, "#1d3b52")], 0, 0, 0, H, user=True),
            lin("brass", [(0, "#f6e2a0"), (0.35, "#c9993e"), (0.6, "#f1d889"), (1, "#8a6220")], 0, 0, 1, 1),
            rad("inner", [(0, "#000000", 0), (0.9, "#000000", 0), (1, "#000000", 0.35)], cx, cy, R + 14, user=True)]
    window = circle_path(cx, cy, R)
    body = [outside(window, "url(#hull)")]
    # the hull's plates and their rivets
    for y in (120, 470):
        body.append(f'<path d="M0,{y} H{W}" stroke="#122636" stroke-width="2"/>')
    for x in (60, 260):
        body.append(f'<path d="M{x},0 V120 M{x + 40},470 V480" stroke="#122636" stroke-width="2"/>')
    for y in (112, 128, 462):
        for x in range(10, W, 20):
            if math.hypot(x - cx, y - cy) < R + 34:
                continue
            body.append(f'<circle cx="{x}" cy="{y}" r="2.2" fill="#4d7d9e"/><circle cx="{x - 0.6}" cy="{y - 0.6}" r="0.9" fill="#9cc0d6"/>')
    for _ in range(60):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        if math.hypot(x - cx, y - cy) < R + 34:
            continue
        body.append(f'<ellipse cx="{n(x)}" cy="{n(y)}" rx="{n(rng.uniform(2, 8))}" ry="{n(rng.uniform(0.5, 1.5))}" '
                    f'fill="#b26a3a" fill-opacity="{n(rng.uniform(0.1, 0.3))}"/>')
    body.append(ring(circle_path(cx, cy, R + 30), window, "url(#brass)"))
    body.append(ring(circle_path(cx, cy, R + 30), circle_path(cx, cy, R + 27), "#5a3f12", ' fill-opacity="0.6"'))
    body.append(ring(circle_path(cx, cy, R + 4), window, "#5a3f12", ' fill-opacity="0.55"'))
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        bx, by = cx + (R + 16) * math.cos(a), cy + (R + 16) * math.sin(a)
        body.append(f'<circle cx="{n(bx)}" cy="{n(by)}" r="5" fill="#8a6220"/><circle cx="{n(bx - 1)}" cy="{n(by - 1)}" r="2.6" fill="#f6e2a0"/>')
    return doc(W, H, defs, body)

def airmail_envelope():
    defs = [lin("paper", [(0, "#fbfaf6"), (1, "#efece3")], 0, 0, 0, H, user=True)]
    wx, wy, ww, wh = 36, 150, 248, 270
    window = rect_path(wx, wy, ww, wh)
    body = [outside(window, "url(#paper)")]
    # the striped border of an airmail envelope: diagonal bars round the edge, red and blue by turns
    bars = []
    band = 14
    for i, k in enumerate(range(-H, W + H, 16)):
        colour = "#c8363a" if i % 2 == 0 else "#244c9a"
        bars.append(f'<polygon points="{pts([(k, 0), (k + 9, 0), (k + 9 - band, band), (k - band, band)])}" fill="{colour}"/>')
        bars.append(f'<polygon points="{pts([(k, H - band), (k + 9, H - band), (k + 9 - band, H), (k - band, H)])}" fill="{colour}"/>')
    for i, k in enumerate(range(0, H, 16)):
        colour = "#c8363a" if i % 2 == 0 else "#244c9a"
        bars.append(f'<polygon points="{pts([(0, k), (band, k - band), (band, k - band + 9), (0, k + 9)])}" fill="{colour}"/>')
        bars.append(f'<polygon points="{pts([(W - band, k), (W, k - band), (W, k - band + 9), (W - band, k + 9)])}" fill="{colour}"/>')
    body += bars
    # the window of a window envelope: a thin film edge
    body.append(ring(rect_path(wx - 2, wy - 2, ww + 4, wh + 4), window, "#b9c3cf"))
    body.append(text(wx, 136, "PAR AVION \u00b7 BY AIR MAIL", 10, "#244c9a", weight="bold", extra=' letter-spacing="1"'))
    body.append(f'<rect x="240" y="40" width="48" height="58" fill="none" stroke="#9aa3ae" stroke-width="1" stroke-dasharray="3,2"/>')
    body.append(text(264, 73, "STAMP", 7, "#9aa3ae", anchor="middle"))
    body.append('<path d="M36,448 H200" stroke="#9aa3ae" stroke-width="0.8"/>')
    return doc(W, H, defs, body)

def train_ticket():
    rng = random.Random(305)
    defs = [lin("desk", [(0, "#3b4a3f"), (1, "#27332b")], 0, 0, 0, H, user=True),
            lin("ticket", [(0, "#f1e9d2"), (1, "#e4d8b6")], 0, 0, 0, H, user=True)]
    tx, ty, tw, th = 22, 96, 276, 372
    wx, wy, ww, wh, wr = 40, 156, 240, 262, 10
    ticket = rrect_path(tx, ty, tw, th, 10)
    window = rrect_path(wx, wy, ww, wh, wr)
    body = [outside(ticket, "url(#desk)")]
    body.append(ring(rrect_path(tx + 2, ty + 3, tw, th, 10), ticket, "#000000", ' fill-opacity="0.25"'))
    holes = " ".join(circle_path(x, 136, 4) for x in (250, 266))
    body.append(f'<path d="{ticket} {window} {holes}" fill="url(#ticket)" fill-rule="evenodd"/>')
    for _ in range(240):
        x, y = rng.uniform(tx, tx + tw), rng.uniform(ty, ty + th)
        if wx - 3 < x < wx + ww + 3 and wy - 3 < y < wy + wh + 3:
            continue
        body.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(rng.uniform(0.3, 0.7))}" fill="#7a6a40" fill-opacity="0.12"/>')
    body.append(f'<rect x="{tx}" y="{ty}" width="{tw}" height="30" rx="10" fill="#2f6b4f"/>')
    body.append(f'<rect x="{tx}" y="{ty + 20}" width="{tw}" height="10" fill="#2f6b4f"/>')
    body.append(text(160, ty + 20, "ONE WAY  \u00b7  SECOND CLASS", 11, "#f1e9d2", weight="bold", anchor="middle",
                     extra=' letter-spacing="1.5"'))
    body.append(text(wx, 148, "FROM  HERE", 9, "#2f6b4f", weight="bold"))
    body.append(text(wx + 110, 148, "TO  ANYWHERE", 9, "#2f6b4f", weight="bold"))
    body.append(ring(rrect_path(wx - 2, wy - 2, ww + 4, wh + 4, wr + 2), window, "#2f6b4f", ' fill-opacity="0.6"'))
    body.append(f'<path d="M{tx + 10},{wy + wh + 22} H{tx + tw - 10}" stroke="#2f6b4f" stroke-width="1" stroke-dasharray="4,3"/>')
    body.append(text(tx + tw - 16, ty + th - 14, "No 004217", 9, "#7a2e2e", family=SERIF, anchor="end"))
    return doc(W, H, defs, body)

def main():
    write(FOLDER, "01-postage_stamp.svg", postage_stamp())
    write(FOLDER, "02-luggage_tag.svg", luggage_tag())
    write(FOLDER, "03-porthole.svg", porthole())
    write(FOLDER, "04-airmail_envelope.svg", airmail_envelope())
    write(FOLDER, "05-train_ticket.svg", train_ticket())

if __name__ == "__main__":
    main()
