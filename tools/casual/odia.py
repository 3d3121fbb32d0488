#!/usr/bin/env python3
"""Writes a Bengali or Hindi word the way Odia's script would spell the same sounds, or says it
cannot; and makes Odia's training pairs from Bengali's and Hindi's romanizations that way. No
romanizations of Odia were at hand, but its Unicode block parallels Bengali's and Devanagari's
letter for letter; Odia keeps the inherent vowel as Bengali does (people type "o" for it), and
people type it "a" as Hindi's romanizations do.

    tools/casual/odia.py DATA TRAIN.tsv DEV.tsv

The letters go by their names (BENGALI LETTER KA is ORIYA LETTER KA), but for these: ya-phala
is written with yya in Odia, khanda ta is ta with virama, and la is la or lla (Odia writes both
where Bengali writes la: a pair with la is given twice, once each way, at half its weight, and
Odia's lexicon says which word is which). Assamese ra and wa have no Odia letter.

Odia says a word's last inherent vowel, which Hindi and Bengali leave silent: people type ଘର
"ghara" where Hindi's घर is "ghar". Learned from the lenders' habits alone, a final "a" was the
vowel sign aa ("jibana" ଜୀବନା for ଜୀବନ, "heba" ହେବା for ହେବ), so a pair whose word ends in a
consonant with its inherent vowel, and whose romanization in a consonant, is given again with a
final "a", at half its weight (at its whole weight the final "a" of ରାଜା and କରିବା was lost).
"""
import sys
import unicodedata
from pathlib import Path

BENGALI, ODIA = 0x0980, 0x0B00
VIRAMA, YA, YYA, NUKTA, LA, KHANDA_TA = 0x09CD, 0x09AF, 0x09DF, 0x09BC, 0x09B2, 0x09CE
ODIA_VIRAMA, ODIA_YYA, ODIA_TA, ODIA_LA, ODIA_LLA = 0x0B4D, 0x0B5F, 0x0B24, 0x0B32, 0x0B33
ZERO_WIDTH = {0x200C, 0x200D}
# In NFC a letter with nukta is its bare letter and the nukta.
ODIA_CONSONANTS = {chr(c) for c in range(0x0B15, 0x0B3A)} | {chr(ODIA_YYA), '\u0B71'}
ODIA_NUKTA = '\u0B3C'
VOWEL_LETTERS = set('aeiou')


def letter(code):
    """The Odia letter of the same name, or None."""
    try:
        name = unicodedata.name(chr(code))
        return ord(unicodedata.lookup(name.replace('BENGALI', 'ORIYA', 1)))
    except (KeyError, ValueError):
        return None


def odia_from_bengali(word, la=ODIA_LA):
    """The word in Odia's script, la written as la (or lla); None when a letter has no Odia
    counterpart."""
    codes = [ord(c) for c in unicodedata.normalize('NFD', word)]
    out = []
    i = 0
    while i < len(codes):
        code = codes[i]
        if code in ZERO_WIDTH:
            out.append(code)
        elif code == YA and i + 1 < len(codes) and codes[i + 1] == NUKTA:
            out.append(ODIA_YYA)
            i += 1
        elif code == YYA:
            out.append(ODIA_YYA)
        elif code == YA and out and out[-1] == ODIA_VIRAMA:
            out.append(ODIA_YYA)
        elif code == KHANDA_TA:
            out += [ODIA_TA, ODIA_VIRAMA]
        elif code == LA:
            out.append(la)
        elif BENGALI <= code < BENGALI + 0x80:
            mapped = letter(code)
            if mapped is None:
                return None
            out.append(mapped)
        else:
            return None
        i += 1
    return unicodedata.normalize('NFC', ''.join(map(chr, out)))


DEVANAGARI = 0x0900
# Devanagari's letters that Odia writes otherwise: ya is yya (Hindi's ya is Odia's yya, its ya
# a ja), va is ba, the nukta letters Odia lacks are their bare letters, candra o is o.
FROM_DEVANAGARI = {0x092F: [0x0B5F], 0x0935: [0x0B2C], 0x0958: [0x0B15], 0x0959: [0x0B16],
                   0x095A: [0x0B17], 0x095B: [0x0B1C], 0x095E: [0x0B2B], 0x095F: [0x0B5F],
                   0x0949: [0x0B4B], 0x0911: [0x0B13]}


def odia_from_devanagari(word):
    """A Hindi word in Odia's script, or None when a letter has no Odia counterpart."""
    out = []
    for c in unicodedata.normalize('NFC', word):
        code = ord(c)
        if code in ZERO_WIDTH:
            out.append(code)
        elif code in FROM_DEVANAGARI:
            out += FROM_DEVANAGARI[code]
        elif code == 0x093C and out and out[-1] in (0x0B15, 0x0B16, 0x0B17, 0x0B1C, 0x0B2B):
            continue  # a nukta Odia has no letter for
        elif DEVANAGARI <= code < DEVANAGARI + 0x80:
            try:
                name = unicodedata.name(c).replace('DEVANAGARI', 'ORIYA', 1)
                out.append(ord(unicodedata.lookup(name)))
            except (KeyError, ValueError):
                return None
        else:
            return None
    return unicodedata.normalize('NFC', ''.join(map(chr, out)))


def ends_in_inherent_vowel(word):
    """Whether the Odia word (NFC) ends in a consonant that keeps its inherent vowel."""
    return word.removesuffix(ODIA_NUKTA)[-1:] in ODIA_CONSONANTS


def odia_pairs(lines, from_hindi=False):
    """Bengali's (or Hindi's) "native<TAB>roman<TAB>count" lines as Odia's, and with the last
    inherent vowel typed too."""
    for line in lines:
        fields = line.split('\t')
        if len(fields) != 3:
            continue
        native, roman, count = fields
        if from_hindi:
            spellings = {odia_from_devanagari(native)}
        else:
            spellings = {odia_from_bengali(native, la) for la in (ODIA_LA, ODIA_LLA)}
        spellings.discard(None)
        for spelling in sorted(spellings):
            share = float(count) / len(spellings)
            yield f'{spelling}\t{roman}\t{share:g}'
            if ends_in_inherent_vowel(spelling) and roman[-1:].lower() not in VOWEL_LETTERS:
                yield f'{spelling}\t{roman}a\t{share / 2:g}'


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    data = Path(sys.argv[1])
    for split, out in (('train', sys.argv[2]), ('dev', sys.argv[3])):
        pairs = []
        for lender in ('bn', 'hi'):
            source = data / lender / f'{lender}.translit.sampled.{split}.tsv'
            pairs += odia_pairs(source.read_text(encoding='utf-8').splitlines(), lender == 'hi')
        Path(out).write_text(''.join(p + '\n' for p in pairs), encoding='utf-8')
        print(f'or: {len(pairs)} {split} pairs from Bengali and Hindi', file=sys.stderr)


if __name__ == '__main__':
    main()
