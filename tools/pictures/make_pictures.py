#!/usr/bin/env python3
"""Draws the keyboard picture of every keymap in Data/: a US keyboard with each key's Latin
legend and the letter that key types alone, unshifted and with Shift. Drawn as SVG and rendered
by rsvg-convert (Pango: complex scripts are shaped), saved as JPEG in Display/ under the name
the keymap's Display gives. Needs librsvg2-bin, imagemagick and fonts-noto-core.

    python3 tools/pictures/make_pictures.py
"""
import subprocess
import sys
import tempfile
from pathlib import Path
from xml.sax.saxutils import escape

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "keymapgen"))
from keymap_file import read_keymap  # noqa: E402  (found through the path above)

ROWS = [
    ("`1234567890-=", "~!@#$%^&*()_+", 0.0),
    ("qwertyuiop[]\\", "QWERTYUIOP{}|", 1.5),
    ("asdfghjkl;'", 'ASDFGHJKL:"', 1.8),
    ("zxcvbnm,./", "ZXCVBNM<>?", 2.3),
]
KEY = 46  # pixels per key
WIDTH = 650
HEIGHT = 4 * KEY + 16
FONT = "Noto Sans, Noto Sans Devanagari, Noto Sans Bengali, Noto Sans Gurmukhi, " \
       "Noto Sans Gujarati, Noto Sans Oriya, Noto Sans Tamil, Noto Sans Telugu, " \
       "Noto Sans Kannada, Noto Sans Malayalam, Noto Naskh Arabic, Noto Sans Ol Chiki, " \
       "Noto Sans Meetei Mayek, sans-serif"


def single_keys(keymap: Path) -> tuple[dict[str, str], str]:
    """What each single typed character gives, and the keymap's Display name."""
    read = read_keymap(keymap)
    return {typed: text for typed, text in read.entries if len(typed) == 1}, read.display


def key_svg(x, y, plain, shifted, singles):
    parts = [f'<rect x="{x + 1}" y="{y + 1}" width="{KEY - 3}" height="{KEY - 3}" rx="5" '
             'fill="#f4f4f4" stroke="#8a8a8a"/>']
    parts.append(f'<text x="{x + 5}" y="{y + 14}" font-size="11" fill="#555">'
                 f'{escape(shifted)}</text>')
    parts.append(f'<text x="{x + 5}" y="{y + KEY - 7}" font-size="11" fill="#555">'
                 f'{escape(plain)}</text>')
    for letter, dy, colour in ((singles.get(shifted), 17, "#b02020"),
                               (singles.get(plain), KEY - 7, "#1e4ad8")):
        if letter and not letter.isascii():
            parts.append(f'<text x="{x + KEY - 6}" y="{y + dy}" font-size="17" '
                         f'text-anchor="end" fill="{colour}">{escape(letter)}</text>')
    return "".join(parts)


def picture(keymap: Path, display_folder: Path):
    singles, display = single_keys(keymap)
    keys = []
    for row, (plain_row, shifted_row, indent) in enumerate(ROWS):
        for column, (plain, shifted) in enumerate(zip(plain_row, shifted_row)):
            keys.append(key_svg(8 + (indent + column) * KEY * 0.98, 8 + row * KEY, plain,
                                shifted, singles))
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
           f'font-family="{FONT}"><rect width="100%" height="100%" fill="#d6d6d6"/>'
           + "".join(keys) + "</svg>")
    with tempfile.TemporaryDirectory() as work:
        source = Path(work) / "keyboard.svg"
        rendered = Path(work) / "keyboard.png"
        source.write_text(svg, encoding="utf-8")
        subprocess.run(["rsvg-convert", "-o", str(rendered), str(source)], check=True)
        subprocess.run(["convert", str(rendered), "-quality", "90",
                        str(display_folder / display)], check=True)


def main():
    display_folder = Path("Display")
    display_folder.mkdir(exist_ok=True)
    for keymap in sorted(Path("Data").glob("*.xml")):
        picture(keymap, display_folder)
        print(keymap.name)


if __name__ == "__main__":
    main()
