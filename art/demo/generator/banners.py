"""The ads archive's banners (500 x 100): the maker's other applications, each named after its
store identifier (the part before the first "." is the identifier the banner opens)."""
from demokit import *

W, H = 500, 100
FOLDER = "ads"

def banner(name, tagline, top, bottom, tile_top, tile_bottom, glyph):
    defs = [lin("ground", [(0, top), (1, bottom)], 0, 0, 1, 1),
            lin("shine", [(0, "#ffffff", 0.25), (1, "#ffffff", 0)]),
            lin("tile", [(0, tile_top), (1, tile_bottom)])]
    body = [f'<rect width="{W}" height="{H}" fill="url(#ground)"/>',
            f'<rect width="{W}" height="{H / 2}" fill="url(#shine)"/>',
            '<rect x="14" y="14" width="72" height="72" rx="16" fill="#000000" fill-opacity="0.18" transform="translate(1,2)"/>',
            '<rect x="14" y="14" width="72" height="72" rx="16" fill="url(#tile)"/>']
    body += glyph
    body.append(text(104, 50, name, 28, "#ffffff", weight="bold"))
    body.append(text(105, 76, tagline, 14, "#ffffff", extra=' fill-opacity="0.88"'))
    body.append('<rect x="398" y="34" width="86" height="32" rx="16" fill="#ffffff"/>')
    body.append(text(441, 56, "GET", 15, bottom, weight="bold", anchor="middle"))
    return doc(W, H, defs, body)

def icons_banner():
    glyph = []
    for i in range(3):
        for j in range(3):
            c = ["#ffd166", "#ef476f", "#06d6a0", "#118ab2", "#ffffff", "#ffd166", "#06d6a0", "#ef476f", "#118ab2"][i * 3 + j]
            glyph.append(f'<rect x="{24 + j * 19}" y="{24 + i * 19}" width="14" height="14" rx="4" fill="{c}"/>')
    return banner("Pindrel Icons", "Design your own home-screen icons", "#3a2f8f", "#6b3fb8", "#2a2270", "#4d2f95", glyph)

def tones_banner():
    glyph = ['<path d="M42,66 V30 L70,24 V58" fill="none" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>',
             '<ellipse cx="36" cy="67" rx="8" ry="6" fill="#ffffff"/>',
             '<ellipse cx="64" cy="59" rx="8" ry="6" fill="#ffffff"/>']
    return banner("Pindrel Tones", "Make ringtones from your music", "#0f6a73", "#14a38b", "#0b4f57", "#0f7f6c", glyph)

def cards_banner():
    heart = poly_path(heart_shape(50, 34, 36, 32, samples=30))
    glyph = ['<rect x="26" y="26" width="48" height="48" rx="4" fill="#ffffff" transform="rotate(-8 50 50)"/>',
             f'<path d="{heart}" fill="#e63950" transform="rotate(-8 50 50)"/>']
    return banner("Pindrel Cards", "Greeting cards for every day", "#b8325a", "#f07a5a", "#8f2343", "#c9474f", glyph)

def main():
    write(FOLDER, "600000101.svg", icons_banner())
    write(FOLDER, "600000102.svg", tones_banner())
    write(FOLDER, "600000103.svg", cards_banner())

if __name__ == "__main__":
    main()
