#!/usr/bin/env python3
"""Generates the ITRANS keymaps in Data/ from one readable table.

The Indian scripts of Unicode share one layout: a letter sits at the same offset from the start
of its script's block in every script that has it. So the table below is written once, in
Devanagari, with the ITRANS spellings of each letter; each script takes the letters it has. The
engine needs an entry for every consonant and vowel-sign pair (a consonant alone carries a
virama), which is why the files are generated and not written by hand.

    python3 tools/keymapgen/keymapgen.py            # writes the ITRANS keymaps in Data/
"""
import sys
import unicodedata
from pathlib import Path

# Script, file, language, Windows language identifier, block start, Dravidian e/o.
SCRIPTS = [
    ("Devanagari", "hindi", "Hindi", "0439", 0x0900, False),
    ("Devanagari", "marathi", "Marathi", "044E", 0x0900, False),
    ("Bengali", "bengali", "Bengali", "0445", 0x0980, False),
    ("Gurmukhi", "punjabi", "Punjabi", "0446", 0x0A00, False),
    ("Gujarati", "gujarati", "Gujarati", "0447", 0x0A80, False),
    ("Oriya", "odia", "Odia", "0448", 0x0B00, False),
    ("Tamil", "tamil", "Tamil", "0449", 0x0B80, True),
    ("Telugu", "telugu", "Telugu", "044A", 0x0C00, True),
    ("Kannada", "kannada", "Kannada", "044B", 0x0C80, True),
    ("Malayalam", "malayalam", "Malayalam", "044C", 0x0D00, True),
]

# Consonants: Devanagari code point (or a sequence), then the ITRANS spellings.
CONSONANTS = [
    (0x0915, "k"), (0x0916, "kh"), (0x0917, "g"), (0x0918, "gh"), (0x0919, "~N N^"),
    (0x091A, "ch c"), (0x091B, "Ch chh C"), (0x091C, "j"), (0x091D, "jh"), (0x091E, "~n JN"),
    (0x091F, "T"), (0x0920, "Th"), (0x0921, "D"), (0x0922, "Dh"), (0x0923, "N"),
    (0x0924, "t"), (0x0925, "th"), (0x0926, "d"), (0x0927, "dh"), (0x0928, "n"),
    (0x092A, "p"), (0x092B, "ph"), (0x092C, "b"), (0x092D, "bh"), (0x092E, "m"),
    (0x092F, "y"), (0x0930, "r"), (0x0932, "l"), (0x0935, "v w"), (0x0936, "sh"),
    (0x0937, "Sh S shh"), (0x0938, "s"), (0x0939, "h"), (0x0933, "L"),
    # conjuncts that ITRANS names
    ((0x0915, 0x094D, 0x0937), "kSh kS x"), ((0x091C, 0x094D, 0x091E), "j~n GY dny"),
]
# Nukta letters: the precomposed Devanagari letter, the letter it dots, the ITRANS spellings. A
# script without the precomposed letter writes the letter with its nukta sign; one without a
# nukta sign writes the plain letter, as its writers do.
NUKTA_LETTERS = [
    (0x0958, 0x0915, "q"), (0x0959, 0x0916, "K"), (0x095A, 0x0917, "G"), (0x095B, 0x091C, "z J"),
    (0x095C, 0x0921, ".D"), (0x095D, 0x0922, ".Dh"), (0x095E, 0x092B, "f"), (0x095F, 0x092F, "Y"),
    (0x0931, 0x0930, "R"), (0x0934, 0x0933, "zh"), (0x0929, 0x0928, "n2"),
]
NUKTA = 0x093C
# Scripts whose writers spell the sounds of the nukta letters with the plain letter.
PLAIN_FOR_NUKTA = {"Tamil", "Telugu", "Malayalam"}
# Code points whose Unicode name says another letter than the one they are: Kannada's LLLA is
# named FA.
MISNAMED = {0x0CDE}

# Vowels: independent letter, vowel sign (None for the inherent a), ITRANS spellings.
VOWELS = [
    (0x0905, None, "a"), (0x0906, 0x093E, "A aa"), (0x0907, 0x093F, "i"),
    (0x0908, 0x0940, "I ii ee"), (0x0909, 0x0941, "u"), (0x090A, 0x0942, "U uu oo"),
    (0x090B, 0x0943, "RRi R^i"), (0x0960, 0x0944, "RRI R^I"), (0x090C, 0x0962, "LLi L^i"),
    (0x0961, 0x0963, "LLI L^I"), (0x090F, 0x0947, "e"), (0x0910, 0x0948, "ai"),
    (0x0913, 0x094B, "o"), (0x0914, 0x094C, "au"),
    (0x090D, 0x0945, ".e .c"), (0x0911, 0x0949, ".o"),
    (None, 0x0945, "a.c"),  # the candra sign in place of a consonant's inherent a
]
# In the Dravidian scheme e and o are short, E and O long.
DRAVIDIAN_VOWELS = [
    (0x090E, 0x0946, "e"), (0x090F, 0x0947, "E"), (0x0912, 0x094A, "o"), (0x0913, 0x094B, "O"),
]

# What a script writes for a Devanagari letter it lacks: its own letter, a sequence (Devanagari
# code points, each taken in the script), or a code point outside Devanagari's block as it stands.
# Tamil and Punjabi spell the vocalic r and l as ru/ri and lu/li; Tamil writes the anusvara as
# m with a virama; Bengali and Odia write OM as o with a candrabindu, Punjabi as its Ek Onkar,
# the Dravidian scripts without an OM sign as O with an anusvara.
VOCALIC_AS_U = {0x090B: (0x0930, 0x0941), 0x0943: (0x094D, 0x0930, 0x0941),
                0x0960: (0x0930, 0x0942), 0x0944: (0x094D, 0x0930, 0x0942),
                0x090C: (0x0932, 0x0941), 0x0962: (0x094D, 0x0932, 0x0941),
                0x0961: (0x0932, 0x0942), 0x0963: (0x094D, 0x0932, 0x0942)}
VOCALIC_AS_I = {0x090B: (0x0930, 0x093F), 0x0943: (0x094D, 0x0930, 0x093F),
                0x0960: (0x0930, 0x0940), 0x0944: (0x094D, 0x0930, 0x0940),
                0x090C: (0x0932, 0x093F), 0x0962: (0x094D, 0x0932, 0x093F),
                0x0961: (0x0932, 0x0940), 0x0963: (0x094D, 0x0932, 0x0940)}
OM_AS_O_ANUSVARA = {0x0950: (0x0913, 0x0902)}
STAND_INS = {
    "Tamil": {0x0916: 0x0915, 0x0917: 0x0915, 0x0918: 0x0915, 0x091B: 0x091A,
              0x091D: 0x091A, 0x0920: 0x091F, 0x0921: 0x091F, 0x0922: 0x091F, 0x0925: 0x0924,
              0x0926: 0x0924,
              0x0927: 0x0924, 0x092B: 0x092A, 0x092C: 0x092A, 0x092D: 0x092A,
              0x0902: (0x092E, 0x094D), **VOCALIC_AS_U},
    "Gurmukhi": {0x0937: 0x0936, 0x0950: 0x0A74, **VOCALIC_AS_I},
    "Bengali": {0x0935: 0x092C, 0x0933: (0x0932, NUKTA), 0x0934: (0x0937, NUKTA),
                0x0950: (0x0913, 0x0901)},
    "Oriya": {0x0950: (0x0913, 0x0901)},
    "Telugu": OM_AS_O_ANUSVARA,
    "Kannada": {0x0934: 0x0CDE, **OM_AS_O_ANUSVARA},
    "Malayalam": OM_AS_O_ANUSVARA,
}

VIRAMA = 0x094D
MARKS = [(0x0902, "M .n .m"), (0x0903, "H"), (0x0901, ".N"), (0x093D, ".a ~"), (0x0950, "OM AUM")]

# The languages whose writing ends a sentence with the danda, so that "." types it (and ".."
# the double danda), as ITRANS has it; the others end it with the Latin full stop today.
DANDA_FULL_STOP = {"hindi", "bengali", "punjabi", "odia"}
# The scripts whose writing uses the dandas at all: there "|" types one and "||" two.
DANDA_SCRIPTS = {"Devanagari", "Bengali", "Gurmukhi", "Oriya"}
DANDA, DOUBLE_DANDA = 0x0964, 0x0965


def in_script(devanagari: int, start: int, script: str) -> int | None:
    """The code point of the letter in this script, or None when the script has no such
    letter."""
    code = devanagari - 0x0900 + start
    if code in MISNAMED:
        return None
    try:
        name = unicodedata.name(chr(code))
    except ValueError:
        return None
    # The same offset can hold something else in another script (Malayalam keeps fractions
    # where Devanagari has its nukta letters).
    kinds = ("LETTER", "SIGN", "DIGIT", " OM")
    return code if name.startswith(script.upper()) and any(k in name for k in kinds) else None


def stand_in(devanagari: int, script: str):
    """What the script writes for this Devanagari letter when it has its own stand-in, else
    None."""
    value = STAND_INS.get(script, {}).get(devanagari)
    return value if value is None or isinstance(value, tuple) else (value,)


def letters(value, start, script):
    """The code points of a Devanagari letter or sequence in this script, or None when the
    script lacks one of them."""
    mapped = []
    for code in value if isinstance(value, tuple) else (value,):
        for part in stand_in(code, script) or (code,):
            in_block = 0x0900 <= part < 0x0980
            mapped.append(in_script(part, start, script) if in_block else part)
    return None if None in mapped else mapped


def hex_input(text: str) -> str:
    """Typed characters as the keymap file writes them: two hex digits each."""
    return "".join(f"{ord(c):02X}" for c in text)


def hex_output(text: str) -> str:
    """Text as the keymap file writes it: four hex digits per UTF-16 code unit."""
    units = text.encode("utf-16-be")
    return "".join(f"{units[i]:02X}{units[i + 1]:02X}" for i in range(0, len(units), 2))


def nukta_letter(precomposed, base, start, script):
    """The nukta letter's code points in this script, or None when the script lacks even the
    plain letter."""
    letter = letters(precomposed, start, script)
    if letter and stand_in(precomposed, script):
        return letter
    plain = letters(base, start, script)
    nukta = in_script(NUKTA, start, script)
    if nukta and "NUKTA" not in unicodedata.name(chr(nukta)):
        nukta = None  # Malayalam keeps a virama at the nukta's offset
    if script in PLAIN_FOR_NUKTA:
        nukta = None
    if letter:
        # The same offset can hold another letter (Telugu keeps TSA where Devanagari has QA):
        # take it only when it is the dotted letter itself, or the letter of the same name.
        code = letter[0]
        dotted = (plain and nukta
                  and unicodedata.decomposition(chr(code)) == f"{plain[0]:04X} {nukta:04X}")
        names = {unicodedata.name(chr(c)).split(" ", 1)[1] for c in (code, precomposed)}
        # (Devanagari's DDDHA is RRA in the other scripts.)
        if dotted or len(names) == 1 or names == {"LETTER DDDHA", "LETTER RRA"}:
            return letter
    if not plain:
        return None
    # A plain letter that already carries the nukta (Gurmukhi's LLA) takes no second one.
    carries_nukta = nukta and chr(nukta) in unicodedata.normalize("NFD", chr(plain[-1]))
    return plain + [nukta] if nukta and not carries_nukta else plain


def entries_for(script: str, file: str, start: int, dravidian: bool):
    """(input, output code points) pairs, in a stable order."""
    entries = {}

    def add(spelling, codes):
        # Typed text is in Unicode's composed form (NFC), as text is compared and searched: the
        # nukta letters that Unicode keeps apart from composition come out as letter and nukta.
        text = unicodedata.normalize("NFC", "".join(map(chr, codes)))
        entries.setdefault(spelling, [ord(c) for c in text])  # the first spelling wins

    vowels = [v for v in VOWELS if not (dravidian and v[2] in ("e", "o"))]
    vowels += DRAVIDIAN_VOWELS if dravidian else []
    virama = in_script(VIRAMA, start, script)
    for letter, sign, spellings in vowels:
        independent = letters(letter, start, script) if letter else None
        if independent:
            for spelling in spellings.split():
                add(spelling, independent)
    consonants = [(letters(value, start, script), spellings) for value, spellings in CONSONANTS]
    consonants += [(nukta_letter(precomposed, base, start, script), spellings)
                   for precomposed, base, spellings in NUKTA_LETTERS]
    for consonant, spellings in consonants:
        if not consonant:
            continue
        for spelling in spellings.split():
            add(spelling, consonant + [virama])
            add(spelling + ".h", consonant + [virama])  # .h: the virama, said outright
            for _, sign, vowel_spellings in vowels:
                mapped_sign = letters(sign, start, script) if sign else []
                if mapped_sign is None:
                    continue
                for vowel in vowel_spellings.split():
                    add(spelling + vowel, consonant + mapped_sign)
    for value, spellings in MARKS:
        mark = letters(value, start, script)
        if mark:
            for spelling in spellings.split():
                add(spelling, mark)
    for digit in range(10):
        add(str(digit), [start + 0x66 + digit])
    if file in DANDA_FULL_STOP:
        add(".", [DANDA])
        add("..", [DOUBLE_DANDA])
    if script in DANDA_SCRIPTS:
        add("|", [DANDA])
        add("||", [DOUBLE_DANDA])
    # Every other printable character types itself: a key with no entry of its own would be
    # withheld and nothing typed in its place. (The space is typed by the engine itself.)
    for code in range(0x21, 0x7F):
        add(chr(code), [code])
    return entries


NOTICE = "Generated by tools/keymapgen/keymapgen.py: edit the table there, not this file."


def keymap_xml(notice: list[str], language: str, layout: str, locale: str, display: str,
               entries: dict[str, str], casual: str | None = None) -> str:
    """A keymap file: the notice as its comment, its Info (with the casual-typing model it
    names, if any), and an entry for each typed key sequence and its text, in the dictionary's
    order."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>']
    if len(notice) == 1:
        lines.append(f"<!-- {notice[0]} -->")
    else:
        lines += ["<!--"] + [f"  {line}" for line in notice] + ["-->"]
    lines += [
        "<Keymap>",
        "  <Info>",
        f"    <Lang>{language}</Lang>",
        f"    <Layout>{layout}</Layout>",
        f"    <Locale>{locale}</Locale>",
        f"    <Display>{display}</Display>",
    ] + ([f"    <Casual>{casual}</Casual>"] if casual else []) + [
        "  </Info>",
        "  <Entries>",
    ]
    for typed, text in entries.items():
        lines.append(f"    <Entry><Input>{hex_input(typed)}</Input>"
                     f"<Output>{hex_output(text)}</Output></Entry>")
    lines += ["  </Entries>", "</Keymap>", ""]
    return "\n".join(lines)


# The casual layouts: the model each language's words come from (./dev casual-models makes
# them from real romanizations; Odia's from Bengali's, written in its script). Punctuation
# keeps its ITRANS meaning there; the digits are the program's to choose.
CASUAL_MODELS = {
    "hindi": "hi.casual", "marathi": "mr.casual", "bengali": "bn.casual",
    "punjabi": "pa.casual", "gujarati": "gu.casual", "tamil": "ta.casual",
    "telugu": "te.casual", "kannada": "kn.casual", "malayalam": "ml.casual",
    "odia": "or.casual",
}


def main():
    data = Path(sys.argv[1] if len(sys.argv) > 1 else "Data")
    data.mkdir(exist_ok=True)
    for script, file, language, locale, start, dravidian in SCRIPTS:
        entries = entries_for(script, file, start, dravidian)
        texts = {spelling: "".join(map(chr, codes)) for spelling, codes in entries.items()}
        (data / f"{file}.xml").write_text(
            keymap_xml([NOTICE], language, "ITRANS", locale, f"{file}.jpg", texts),
            encoding="utf-8")
        print(f"{file}.xml: {len(entries)} entries")
        if file in CASUAL_MODELS:
            rest = {typed: text for typed, text in texts.items()
                    if not any(c.isascii() and c.isalpha() for c in typed)}
            (data / f"{file}-casual.xml").write_text(
                keymap_xml([NOTICE], language, "Casual", locale, f"{file}.jpg", rest,
                           CASUAL_MODELS[file]),
                encoding="utf-8")
            print(f"{file}-casual.xml: {len(rest)} entries, words from {CASUAL_MODELS[file]}")


if __name__ == "__main__":
    main()
