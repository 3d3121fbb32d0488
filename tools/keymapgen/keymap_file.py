"""Reads a keymap file as the program does (docs/keymap-format.md): element names in any letter
case, <Info>'s texts, and each entry's typed characters and text, in the file's order. The
tools that show keymaps (the help page, the keyboard pictures) read them through this; keymapgen
beside it writes them.

An entry the program would refuse is not returned but described in `problems`, so that a tool
can leave it out and go on, as the help page does.
"""
import re
import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass, field
from pathlib import Path


class KeymapError(Exception):
    """The file is no keymap at all: not XML, or without <Info> or <Entries>."""


@dataclass
class Keymap:
    lang: str = ""
    layout: str = ""
    locale: str = ""
    display: str = ""
    casual: str = ""
    entries: list[tuple[str, str]] = field(default_factory=list)  # (typed, text)
    problems: list[str] = field(default_factory=list)


def child(parent, name: str):
    """The first element child of parent named name, in any letter case, or None."""
    wanted = name.lower()
    for node in parent:
        if isinstance(node.tag, str) and node.tag.lower() == wanted:
            return node
    return None


def text_of(parent, name: str) -> str:
    node = child(parent, name) if parent is not None else None
    return (node.text or "").strip() if node is not None else ""


def hex_groups(text: str, width: int) -> list[int] | None:
    """The numbers of text's groups of width hexadecimal digits, or None when it is not that."""
    if not re.fullmatch(f"(?:[0-9A-Fa-f]{{{width}}})*", text):
        return None
    return [int(text[i:i + width], 16) for i in range(0, len(text), width)]


def decode_entry(typed_hex: str, output_hex: str) -> tuple[str, str] | None:
    """(typed, text) of an entry's <Input> and <Output>, or None when either is not hex groups
    of its width: two digits a typed character, four a UTF-16 code unit."""
    typed, units = hex_groups(typed_hex, 2), hex_groups(output_hex, 4)
    if typed is None or units is None:
        return None
    text = b"".join(unit.to_bytes(2, "big") for unit in units)
    return "".join(map(chr, typed)), text.decode("utf-16-be", errors="surrogatepass")


def read_keymap(path: Path) -> Keymap:
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        raise KeymapError(f"{path.name}: is not well-formed XML: {error}") from None
    info, entries = child(root, "Info"), child(root, "Entries")
    if info is None:
        raise KeymapError(f"{path.name}: has no <Info>")
    if entries is None:
        raise KeymapError(f"{path.name}: has no <Entries>")
    keymap = Keymap(lang=text_of(info, "Lang"), layout=text_of(info, "Layout"),
                    locale=text_of(info, "Locale"), display=text_of(info, "Display"),
                    casual=text_of(info, "Casual"))
    for position, entry in enumerate(entries, start=1):
        typed, output = child(entry, "Input"), child(entry, "Output")
        if typed is None or output is None:
            keymap.problems.append(f"entry {position} has no <Input> or no <Output>")
            continue
        decoded = decode_entry(typed.text or "", output.text or "")
        if decoded is None:
            keymap.problems.append(f"entry {position} is not hexadecimal groups of its width")
            continue
        keymap.entries.append(decoded)
    return keymap
