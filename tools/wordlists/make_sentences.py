#!/usr/bin/env python3
"""Writes tests/data/sentences/<language>.tsv: sentences as users type them, built from the words
of tests/data/words/<language>.tsv with punctuation, quotes, brackets, digits and full stops, and
the text each must give. The expected text is put together from the words' own expected text and
the rules for the other characters (not from the keymaps), so that a keymap that types one wrong
fails.

    python3 tools/wordlists/make_sentences.py
"""
import random
import re
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]

# Language: the start of its script's Unicode block (for its digits), and how "." ends a
# sentence there.
LANGUAGES = {
    "hindi": (0x0900, "\u0964"), "marathi": (0x0900, "."), "bengali": (0x0980, "\u0964"),
    "punjabi": (0x0A00, "\u0964"), "gujarati": (0x0A80, "."), "odia": (0x0B00, "\u0964"),
    "tamil": (0x0B80, "."), "telugu": (0x0C00, "."), "kannada": (0x0C80, "."),
    "malayalam": (0x0D00, "."),
}

# {1}..{5} are words; "." ends the sentence. Every other character types itself, digits
# excepted.
TEMPLATES = [
    "{1}, {2}! {3} ({4}) {5}?",
    '"{1}" - {2}: {3}; {4} [{5}].',
    "{1} 1947 - {2} @ 10% {3}/{4}, '{5}'.",
    "{1} {2} {3}. {4} {5}.",
    "({1} = {2} + {3}) * 2 & {4} #{5}!",
]


PLACEHOLDER = re.compile(r"\{(\d)\}")


def typed_of(template, words):
    return PLACEHOLDER.sub(lambda m: words[int(m[1]) - 1][0], template)


def expected_of(template, words, block, full_stop):
    def character(c):
        if c.isdigit():
            return chr(block + 0x66 + int(c))
        return full_stop if c == "." else c

    # Split at the placeholders, the odd parts being the words' numbers.
    parts = PLACEHOLDER.split(template)
    return "".join(words[int(part) - 1][1] if i % 2 else "".join(map(character, part))
                   for i, part in enumerate(parts))


def main():
    folder = TOP / "tests/data/sentences"
    folder.mkdir(exist_ok=True)
    for language, (block, full_stop) in LANGUAGES.items():
        words_file = TOP / f"tests/data/words/{language}.tsv"
        pairs = [line.split("\t") for line in words_file.read_text(encoding="utf-8").splitlines()]
        # Words whose ITRANS holds no "." keep the full stop's place in the sentence plain.
        pairs = [(typed, expected) for typed, expected in pairs if "." not in typed]
        chosen = random.Random(language).sample(pairs, 5 * len(TEMPLATES))
        lines = []
        for n, template in enumerate(TEMPLATES):
            words = chosen[5 * n:5 * n + 5]
            expected = expected_of(template, words, block, full_stop)
            lines.append(f"{typed_of(template, words)}\t{expected}")
        (folder / f"{language}.tsv").write_text("\n".join(lines) + "\n", encoding="utf-8")
        print(f"{language}.tsv: {len(lines)} sentences")


if __name__ == "__main__":
    main()
