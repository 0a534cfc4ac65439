"""Sticky notes (150 x 150): plain, light middles, since the application writes the note's text there."""
from svgkit import *

def note_shadow(x, y, w, h, curl=4):
    """A soft shadow for a sheet lying on a surface, stronger under its lifted lower corners."""
    out = []
    for k, op in enumerate([0.05, 0.05, 0.06, 0.07]):
        g = 3.5 - k
        d = (f"M{n(x + 2 - g)},{n(y + 3 - g)} H{n(x + w + 2 + g)} V{n(y + h + 3 + g)} "
             f"Q{n(x + w * 0.5 + 2)},{n(y + h + 3 + g - curl)} {n(x + 2 - g)},{n(y + h + 3 + g)} Z")
        out.append(f'<path d="{d}" fill="#3a2c10" fill-opacity="{op}"/>')
    return out

def sticky(top_col, bottom_col, rot, extra_defs=(), extra_body=(), band="#000000"):
    W, H = 150, 150
    x, y, w, h = 8, 7, 132, 132
    defs = [lin("paper", [(0, top_col), (1, bottom_col)]),
            lin("band", [(0, band, 0.06), (1, band, 0)]),
            lin("curl", [(0, "#ffffff", 0), (1, "#ffffff", 0.45)], 0, 0, 1, 1)] + list(extra_defs)
    body = [f'<g transform="rotate({rot} 75 75)">']
    body += note_shadow(x, y, w, h)
    body.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#paper)"/>')
    body.append(f'<rect x="{x}" y="{y}" width="{w}" height="22" fill="url(#band)"/>')
    body.append(f'<path d="M{x + w - 26},{y + h} L{x + w},{y + h - 22} L{x + w},{y + h} Z" fill="url(#curl)" fill-opacity="0.6"/>')
    body += list(extra_body)
    body.append('</g>')
    return doc(W, H, defs, body)

def yellow_note():
    return sticky("#fff6a8", "#ffe97a", -2)

def pink_note():
    pin = [
        '<ellipse cx="79" cy="20" rx="8" ry="3" fill="#3a1a1a" fill-opacity="0.18"/>',
        '<path d="M75,16 L79,22" stroke="#9a9a9a" stroke-width="1.2" stroke-linecap="round"/>',
        '<circle cx="75" cy="14" r="7.5" fill="url(#pinHead)"/>',
        '<ellipse cx="72.5" cy="11.2" rx="2.6" ry="1.8" fill="#ffffff" fill-opacity="0.7"/>',
    ]
    return sticky("#ffd6e0", "#ffc0d2", 2.5,
                  [rad("pinHead", [(0, "#ff8a8a"), (0.6, "#e0303c"), (1, "#9e1624")], 0.38, 0.35, 0.65)], pin)

def lined_note():
    W, H = 150, 150
    x, y, w, h = 9, 8, 132, 134
    defs = [lin("paper", [(0, "#fffefa"), (1, "#f7f4ea")])]
    holes = " ".join(circle_path(x + 12 + i * 13.5, y + 9, 3) for i in range(9))
    # the top edge, torn off a spiral pad
    rng = random.Random(5)
    top = [(x + i * 3, y + rng.uniform(-0.8, 0.8)) for i in range(int(w / 3) + 1)]
    outline = poly_path(top + [(x + w, y), (x + w, y + h), (x, y + h)])
    body = [f'<g transform="rotate(-1.5 75 75)">']
    body += note_shadow(x, y, w, h, curl=3)
    body.append(f'<path d="{outline} {holes}" fill="url(#paper)" fill-rule="evenodd"/>')
    lines = " ".join(f"M{x},{n(y + 30 + i * 18)} H{x + w}" for i in range(6))
    body.append(f'<path d="{lines}" stroke="#9fc1e6" stroke-width="0.8" stroke-opacity="0.75"/>')
    body.append(f'<path d="M{x + 22},{y} V{y + h}" stroke="#e58a8f" stroke-width="0.9" stroke-opacity="0.8"/>')
    for i in range(9):
        body.append(f'<path d="{circle_path(x + 12 + i * 13.5, y + 9, 3.6)} {circle_path(x + 12 + i * 13.5, y + 9, 3)}" fill="#b8b2a2" fill-opacity="0.5" fill-rule="evenodd"/>')
    body.append('</g>')
    return doc(W, H, defs, body)

def taped_note():
    tape_w, tape_h = 66, 20
    # zigzag ends of the tape
    zl = [(0, 0)] + [(2.2 if i % 2 else 0, i * tape_h / 6) for i in range(1, 7)]
    zr = [(tape_w, tape_h)] + [(tape_w - (2.2 if i % 2 else 0), tape_h - i * tape_h / 6) for i in range(1, 7)]
    outline = poly_path([(0, 0), (tape_w, 0)] + zr[1:] + [(0, tape_h)] + list(reversed(zl[1:-1])))
    stripes = " ".join(f"M{n(6 + i * 7)},0 L{n(9.5 + i * 7)},0 L{n(5.5 + i * 7)},{tape_h} L{n(2 + i * 7)},{tape_h} Z" for i in range(9))
    tape = [f'<g transform="translate(42,4) rotate(-5 33 10)">',
            f'<path d="{outline}" transform="translate(0.8,1.2)" fill="#3a2c10" fill-opacity="0.08"/>',
            f'<path d="{outline}" fill="#f3a89f" fill-opacity="0.82"/>',
            f'<path d="{stripes}" fill="#ffffff" fill-opacity="0.35"/>',
            f'<rect x="3" y="1.5" width="{tape_w - 6}" height="3" fill="#ffffff" fill-opacity="0.25"/>',
            '</g>']
    return sticky("#dcf3e6", "#c6e9d6", 1, [], tape)

def round_tag_note():
    W, H = 150, 150
    cx, cy, R = 75, 81, 64
    defs = [rad("kraft", [(0, "#f1dfbd"), (0.75, "#e7cfa3"), (1, "#d9bd8c")], 0.45, 0.4, 0.65),
            lin("ring", [(0, "#f4f4f4"), (0.5, "#9a9a9a"), (1, "#e6e6e6")], 0, 0, 1, 1)]
    body = []
    for k, op in enumerate([0.05, 0.06, 0.07]):
        body.append(f'<circle cx="{cx + 1.5}" cy="{cy + 3}" r="{R + 3 - k}" fill="#3a2c10" fill-opacity="{op}"/>')
    body.append(f'<path d="{circle_path(cx, cy, R)} {circle_path(cx, 30, 4.2)}" fill="url(#kraft)" fill-rule="evenodd"/>')
    body.append(f'<circle cx="{cx}" cy="{cy}" r="{R - 7}" fill="none" stroke="#b08d58" stroke-width="1" stroke-dasharray="3,3" stroke-opacity="0.7"/>')
    body.append(f'<path d="{circle_path(cx, 30, 7)} {circle_path(cx, 30, 4.2)}" fill="url(#ring)" fill-rule="evenodd"/>')
    # a twine loop through the eyelet, tied off with two short ends
    loop = f"M{cx - 1},27 C{cx - 14},20 {cx - 20},4 {cx - 4},3 C{cx + 12},2 {cx + 12},18 {cx + 2},27"
    ends = f"M{cx + 2},27 C{cx + 10},24 {cx + 16},28 {cx + 22},25 M{cx + 2},27 C{cx + 9},30 {cx + 13},36 {cx + 20},37"
    for d, col in [(loop, "#7a5a34"), (ends, "#8c6a40")]:
        body.append(f'<path d="{d}" fill="none" stroke="#3a2c10" stroke-opacity="0.12" stroke-width="2.6" stroke-linecap="round" transform="translate(1,1.5)"/>')
        body.append(f'<path d="{d}" fill="none" stroke="{col}" stroke-width="2.2" stroke-linecap="round"/>')
        body.append(f'<path d="{d}" fill="none" stroke="#d7b684" stroke-width="0.8" stroke-dasharray="1.5,2" stroke-opacity="0.8"/>')
    body.append(f'<circle cx="{cx + 2}" cy="27" r="2.4" fill="#7a5a34"/>')
    return doc(W, H, defs, body)

def main():
    write("decorations", "01-yellow_note.svg", yellow_note())
    write("decorations", "02-pink_note.svg", pink_note())
    write("decorations", "03-lined_note.svg", lined_note())
    write("decorations", "04-taped_note.svg", taped_note())
    write("decorations", "05-round_tag_note.svg", round_tag_note())

if __name__ == "__main__":
    main()
