"""The help page's pictures: the two rows of commands as the application draws them in the photo workbench (from the
interface's own sources, art/interface) and the layers a wallpaper is made of."""
import re
from demokit import *

FOLDER = "help/pictures"
INTERFACE = os.path.join(os.path.dirname(DEMO), "interface")
ROW_HEIGHT = 44
BUTTON = 32

def inlined(name, x, y, copy=0):
    """An interface source's drawing placed at (x, y), its ids made its own (and each copy's its own)."""
    with open(os.path.join(INTERFACE, name + ".svg")) as f:
        source = f.read()
    source = re.sub(r"<!--.*?-->", "", source, flags=re.S)
    inner = source[source.index(">", source.index("<svg")) + 1:source.rindex("</svg>")]
    prefix = name.replace("_", "-") + (f"{copy}-" if copy else "-")
    inner = re.sub(r'\bid="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', inner)
    inner = re.sub(r'href="#([^"]+)"', lambda m: f'href="#{prefix}{m.group(1)}"', inner)
    inner = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", inner)
    return f'<g transform="translate({n(x)},{n(y)})">{inner.strip()}</g>'

def slot_x(slot, width=320, slots=5):
    gap = (width - slots * BUTTON) / (slots + 1)
    return slot * gap + (slot - 1) * BUTTON

def with_xlink(svg):
    return svg.replace('<svg xmlns="http://www.w3.org/2000/svg"',
                       '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"', 1)

def toolbar():
    W, H = 320, 2 * ROW_HEIGHT
    # the commands at the top of the screen (Stickers shows in the photo workbench), the workbenches at its foot
    rows = [
        [("preview", "Preview"), ("save", "Save"), ("download", "More"), ("decoration", "Stickers"),
         ("picture-picker", "Browse")],
        [("background", "Background"), ("frame", "Frame"), ("picture-blue", "Photo"), ("help", "Help"), ("about", "About")],
    ]
    body = []
    for r, row in enumerate(rows):
        y = r * ROW_HEIGHT
        body.append(inlined("toolbar_bg", 0, y, copy=r + 1))
        for slot, (icon, caption) in enumerate(row, start=1):
            x = slot_x(slot)
            body.append(inlined(icon, x, y))
            body.append(text(x + BUTTON / 2, y + 38, caption, 10, "#ffffff", weight="bold", anchor="middle"))
    return with_xlink(doc(W, H, [], body))

def layers():
    W, H = 320, 240
    defs = [lin("sky", [(0, "#3a4f86"), (1, "#f1b596")]),
            lin("photo", [(0, "#8fd0f0"), (1, "#3a8a5a")]),
            lin("frame", [(0, "#fbfcff"), (1, "#dfe4ee")])]
    card_w, card_h, skew = 80, 112, 18

    def card(x, y):
        return [(x, y + skew), (x + card_w, y), (x + card_w, y + card_h), (x, y + card_h + skew)]

    # from the back: the background, the frame with its window, the photo seen through it, the decorations
    steps = [(8, 100), (50, 70), (92, 40), (134, 10)]
    body = []
    x, y = steps[0]
    body.append(f'<polygon points="{pts(card(x, y))}" fill="url(#sky)" stroke="#2e3440" stroke-width="0.8"/>')
    hills = [(x, y + card_h + skew - 30), (x + 36, y + 62), (x + 62, y + card_h - 24), (x + card_w, y + card_h - 34),
             (x + card_w, y + card_h), (x, y + card_h + skew)]
    body.append(f'<polygon points="{pts(hills)}" fill="#4a3c74" fill-opacity="0.7"/>')
    x, y = steps[1]
    window = [(x + 14, y + skew + 12), (x + card_w - 14, y + 15), (x + card_w - 14, y + card_h - 16),
              (x + 14, y + card_h + skew - 19)]
    body.append(f'<path d="{poly_path(card(x, y))} {poly_path(window)}" fill="url(#frame)" fill-opacity="0.95" '
                f'fill-rule="evenodd" stroke="#2e3440" stroke-width="0.8"/>')
    x, y = steps[2]
    body.append(f'<polygon points="{pts(card(x, y))}" fill="url(#photo)" fill-opacity="0.9" stroke="#2e3440" stroke-width="0.8"/>')
    body.append(f'<circle cx="{x + 54}" cy="{y + 40}" r="9" fill="#fff3c2"/>')
    x, y = steps[3]
    body.append(f'<polygon points="{pts(card(x, y))}" fill="#ffffff" fill-opacity="0.25" stroke="#2e3440" '
                f'stroke-width="0.8" stroke-dasharray="3,2"/>')
    body.append(f'<polygon points="{pts([(x + 10, y + 36), (x + 40, y + 30), (x + 40, y + 60), (x + 10, y + 66)])}" '
                f'fill="#fff6a8" stroke="#b8a040" stroke-width="0.6"/>')
    body.append(f'<path d="M{x + 46},{y + 92} A16,10 0 1 1 {x + 56},{y + 99} L{x + 44},{y + 108} Z" fill="#ffffff" '
                f'stroke="#2e3440" stroke-width="1" stroke-linejoin="round"/>')
    notes = [("Background", "swipe to change"), ("Frame", "with a window"), ("Photo", "move and zoom"),
             ("Decorations", "notes and stickers")]
    for (sx, sy), (title, note) in zip(steps, notes):
        mid = sy + card_h / 2 + 6
        body.append(f'<path d="M{sx + card_w + 2},{n(mid)} H222" stroke="#9aa3b5" stroke-width="0.8" stroke-dasharray="2,2"/>')
        body.append(text(226, mid - 1, title, 11, "#2e3440", weight="bold"))
        body.append(text(226, mid + 12, note, 9, "#5a6272"))
    return doc(W, H, defs, body)

def main():
    write(FOLDER, "toolbar.svg", toolbar())
    write(FOLDER, "layers.svg", layers())

if __name__ == "__main__":
    main()
