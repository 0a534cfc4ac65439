"""The "Doodles" decorations package: a grid-paper note, a chat bubble and four stickers. A name
ending in "note" becomes a sticky note in the application, "bubble" a speech bubble."""
from demokit import *

FOLDER = "doodle-stickers/decorations"
INK = "#2e2a3a"
BORDER = 4.5

def die_cut(shapes, border=BORDER):
    """A white die-cut edge and a soft shadow round shapes (each an open tag without fill)."""
    out = []
    for dx, dy, extra, op in [(1.5, 3, 3.5, 0.07), (1.2, 2.4, 1.5, 0.1)]:
        for s in shapes:
            out.append(f'{s} transform="translate({dx},{dy})" fill="#241a2e" fill-opacity="{op}" stroke="#241a2e" '
                       f'stroke-opacity="{op}" stroke-width="{n(2 * border + extra)}" stroke-linejoin="round"/>')
    for s in shapes:
        out.append(f'{s} fill="#ffffff" stroke="#ffffff" stroke-width="{n(2 * border)}" stroke-linejoin="round"/>')
    return out

def grid_note():
    W, H = 150, 150
    x, y, w, h = 9, 8, 132, 132
    defs = [lin("paper", [(0, "#f4fbff"), (1, "#e3f1fb")])]
    body = ['<g transform="rotate(1.8 75 75)">']
    for k, op in enumerate([0.05, 0.06, 0.07]):
        g = 3 - k
        body.append(f'<rect x="{x + 2 - g}" y="{y + 3 - g}" width="{w + 2 * g}" height="{h + 2 * g}" fill="#1a2a3a" fill-opacity="{op}"/>')
    body.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#paper)"/>')
    grid = " ".join([f"M{x + i * 11},{y} V{y + h}" for i in range(1, 12)] + [f"M{x},{y + i * 11} H{x + w}" for i in range(1, 12)])
    body.append(f'<path d="{grid}" stroke="#8fbce0" stroke-opacity="0.45" stroke-width="0.6"/>')
    # a strip of washi tape across the top
    body.append(f'<rect x="48" y="0" width="56" height="16" transform="rotate(-4 76 8)" fill="#f2a7c3" fill-opacity="0.8"/>')
    body.append(f'<path d="M54,2 L58,16 M66,1 L70,15 M78,0 L82,14 M90,0 L94,13" transform="rotate(-4 76 8)" '
                f'stroke="#ffffff" stroke-opacity="0.5" stroke-width="3"/>')
    body.append('</g>')
    return doc(W, H, defs, body)

def chat_bubble():
    W, H = 150, 110
    defs = [lin("fill", [(0, "#e8f6ff"), (1, "#cfe9fb")])]
    d = ("M22,8 H128 A14,14 0 0 1 142,22 V66 A14,14 0 0 1 128,80 H64 L34,104 L40,80 H22 "
         "A14,14 0 0 1 8,66 V22 A14,14 0 0 1 22,8 Z")
    body = [f'<path d="{d}" transform="translate(2,3)" fill="#1a2a3a" fill-opacity="0.14"/>',
            f'<path d="{d}" fill="url(#fill)" stroke="{INK}" stroke-width="2.6" stroke-linejoin="round"/>',
            '<path d="M20,20 Q22,14 30,13" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>']
    return doc(W, H, defs, body)

def paper_plane():
    W, H = 110, 80
    wing = "M8,40 L102,8 L44,52 Z"
    fold = "M44,52 L102,8 L58,72 Z"
    keel = "M44,52 L50,66 L58,72 Z"
    body = die_cut([f'<path d="{wing}"', f'<path d="{fold}"', f'<path d="{keel}"'])
    body += [f'<path d="{wing}" fill="#ffffff" stroke="{INK}" stroke-width="1.6" stroke-linejoin="round"/>',
             f'<path d="{fold}" fill="#d8e6f4" stroke="{INK}" stroke-width="1.6" stroke-linejoin="round"/>',
             f'<path d="{keel}" fill="#a9c2dc" stroke="{INK}" stroke-width="1.6" stroke-linejoin="round"/>']
    return doc(W, H, [], body)

def coffee_cup():
    W, H = 96, 100
    defs = [lin("cup", [(0, "#ffffff"), (1, "#e9e4dc")], 0, 0, 1, 0),
            lin("coffee", [(0, "#8a5a36"), (1, "#5a3620")])]
    cup = "M18,38 H70 L64,88 Q63,94 56,94 H32 Q25,94 24,88 Z"
    handle = "M68,48 Q86,46 84,62 Q82,76 64,74"
    steam = "M34,30 Q28,22 36,16 Q44,10 38,2 M52,30 Q46,22 54,16 Q62,10 56,4"
    body = die_cut([f'<path d="{cup}"', f'<path d="{handle}"'])
    body += [f'<path d="{handle}" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>',
             f'<path d="{handle}" fill="none" stroke="#ffffff" stroke-width="3.6" stroke-linecap="round"/>',
             f'<path d="{cup}" fill="url(#cup)" stroke="{INK}" stroke-width="1.8" stroke-linejoin="round"/>',
             f'<ellipse cx="44" cy="38" rx="26" ry="5" fill="url(#coffee)" stroke="{INK}" stroke-width="1.6"/>',
             '<path d="M30,62 Q44,74 58,62" fill="none" stroke="#e07a8a" stroke-width="2.4" stroke-linecap="round"/>',
             f'<path d="{steam}" fill="none" stroke="#b8b0c8" stroke-width="2.2" stroke-linecap="round"/>']
    return doc(W, H, defs, body)

def sleepy_moon():
    W, H = 92, 96
    defs = [rad("moon", [(0, "#fff6c2"), (0.7, "#ffd95a"), (1, "#f0b429")], 0.35, 0.35, 0.8)]
    # a crescent from two arcs: the outer circle's, and a smaller inner one's
    moon = "M56,8 A42,42 0 1 0 84,74 A34,34 0 1 1 56,8 Z"
    body = die_cut([f'<path d="{moon}"'])
    body += [f'<path d="{moon}" fill="url(#moon)" stroke="#c98a12" stroke-width="1.2"/>',
             '<path d="M24,48 Q28,52 32,48" fill="none" stroke="#6b4a10" stroke-width="1.8" stroke-linecap="round"/>',
             '<circle cx="24" cy="58" r="3.5" fill="#ff9a8a" fill-opacity="0.6"/>',
             '<path d="M28,64 Q32,67 36,64" fill="none" stroke="#6b4a10" stroke-width="1.4" stroke-linecap="round"/>']
    for x, y, s in [(70, 26, 6), (80, 44, 4)]:
        body.append(f'<polygon points="{pts(star_points(x, y, s, s * 0.45))}" fill="#fff6c2" stroke="#c98a12" stroke-width="0.8"/>')
    return doc(W, H, defs, body)

def camera():
    W, H = 104, 80
    defs = [lin("body", [(0, "#ff8f6b"), (1, "#e2553a")]),
            rad("lens", [(0, "#6a8fd0"), (0.55, "#243a6a"), (1, "#0e1830")], 0.4, 0.35, 0.7)]
    outline = "M14,24 H34 L40,14 H64 L70,24 H90 A8,8 0 0 1 98,32 V66 A8,8 0 0 1 90,74 H14 A8,8 0 0 1 6,66 V32 A8,8 0 0 1 14,24 Z"
    body = die_cut([f'<path d="{outline}"'])
    body += [f'<path d="{outline}" fill="url(#body)" stroke="{INK}" stroke-width="1.8" stroke-linejoin="round"/>',
             f'<rect x="6" y="40" width="92" height="16" fill="#2e2a3a" fill-opacity="0.15"/>',
             f'<circle cx="52" cy="48" r="20" fill="#f4efe6" stroke="{INK}" stroke-width="1.8"/>',
             f'<circle cx="52" cy="48" r="14" fill="url(#lens)"/>',
             '<circle cx="47" cy="43" r="4" fill="#ffffff" fill-opacity="0.75"/>',
             f'<rect x="78" y="30" width="12" height="7" rx="2" fill="#fff3c2" stroke="{INK}" stroke-width="1.2"/>']
    return doc(W, H, defs, body)

def main():
    write(FOLDER, "01-grid_note.svg", grid_note())
    write(FOLDER, "02-chat_bubble.svg", chat_bubble())
    write(FOLDER, "03-paper_plane.svg", paper_plane())
    write(FOLDER, "04-coffee_cup.svg", coffee_cup())
    write(FOLDER, "05-sleepy_moon.svg", sleepy_moon())
    write(FOLDER, "06-camera.svg", camera())

if __name__ == "__main__":
    main()
