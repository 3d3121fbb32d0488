#!/usr/bin/env python3
"""Writes a language's training pairs, and after them its lexicon's commonest words that hold a
letter the training pairs hardly hold, each spelled the way people spell its letters most often,
and the English words its text writes as they are said.

    tools/casual/romanized_words.py LANG TRAIN.tsv LEXICON.tsv OUT.tsv

Bengali's 25,000 training words hold ya with nukta (য়) in 383 and end with it in 16, where 7.7%
of its text's words hold it ("hoy" হয়, "dey" দেয়, "noy" নয়, "hoyechilo" হয়েছিল). Learned from
those pairs alone, the spelling model spells "y" at a word's end as part of a vowel sign ("ey"
ে, as in "kore" typed "korey") and within a word as ja (য): "dey" typed দে, "hoyechilo"
হযেছিল. The 5,000 commonest words that hold it are learned too, at half a typist's weight.

English words come in the training pairs spelled as in English and written as they are said
("and" অ্যান্ড, "of" ಆಫ್), and the spelling model learns what their letters sound like. "The"
sounds unlike its letters (ದಿ, ది, দ্য, द): a model that never saw "th" for da (ದ) nor "e" for
the vowel sign i types it ತೆ, as 61 of the 54,641 words of Kannada's dev sentences were. The
article is learned as each language writes it, at ten typists' weight: at one or three, "th" for
da stays rarer than the spellings the model keeps. Hindi's "the" is far more often थे ("were"),
and Punjabi's dev sentences came out no better.
"""
import sys
import unicodedata
from pathlib import Path

# How Bengali's letters are spelled most often. A consonant's inherent vowel is typed "o"; a
# consonant before a vowel sign, a virama or the word's end has none. Ya after a virama
# (ya-phala: ব্যবহার "byobohar") is typed "y".
BENGALI_CONSONANTS = {
    'ক': 'k', 'খ': 'kh', 'গ': 'g', 'ঘ': 'gh', 'ঙ': 'ng', 'চ': 'ch', 'ছ': 'chh', 'জ': 'j',
    'ঝ': 'jh', 'ঞ': 'n', 'ট': 't', 'ঠ': 'th', 'ড': 'd', 'ঢ': 'dh', 'ণ': 'n', 'ত': 't',
    'থ': 'th', 'দ': 'd', 'ধ': 'dh', 'ন': 'n', 'প': 'p', 'ফ': 'f', 'ব': 'b', 'ভ': 'bh', 'ম': 'm',
    'য': 'j', 'র': 'r', 'ল': 'l', 'শ': 'sh', 'ষ': 'sh', 'স': 's', 'হ': 'h', 'ড়': 'r',
    'ঢ়': 'rh', 'য়': 'y',
}
BENGALI_OTHERS = {
    'অ': 'o', 'আ': 'a', 'ই': 'i', 'ঈ': 'i', 'উ': 'u', 'ঊ': 'u', 'ঋ': 'ri', 'এ': 'e', 'ঐ': 'oi',
    'ও': 'o', 'ঔ': 'ou',
    'া': 'a', 'ি': 'i', 'ী': 'i', 'ু': 'u', 'ূ': 'u', 'ৃ': 'ri', 'ে': 'e', 'ৈ': 'oi', 'ো': 'o',
    'ৌ': 'ou',
    'ং': 'ng', 'ঃ': 'h', 'ঁ': '', 'ৎ': 't',
}


class Spelling:
    def __init__(self, consonants, others, inherent, virama, ya):
        self.consonants, self.others = consonants, others
        self.inherent, self.virama, self.ya = inherent, virama, ya


# Per language: the letter its training pairs hardly hold, how many of the lexicon's words
# that hold it are added (the commonest), at what weight, and how its letters are spelled.
LANGUAGES = {
    'bn': ('য়', 5000, 0.5, Spelling(BENGALI_CONSONANTS, BENGALI_OTHERS, 'o', '্', 'য')),
}

# Per language: English words its text writes as they are said, as (native, roman) pairs, and
# the weight they are learned at.
ENGLISH_WORDS = {
    'bn': [('দ্য', 'the')],
    'gu': [('ધ', 'the')],
    'kn': [('ದಿ', 'the')],
    'ml': [('ദ', 'the')],
    'mr': [('द', 'the')],
    'ta': [('தி', 'the')],
    'te': [('ది', 'the')],
}
ENGLISH_WEIGHT = 10

JOINERS = {'\u200C', '\u200D'}
NUKTAS = {'\u09BC'}


def letters(word):
    """The word's letters, a nukta with the consonant before it, joiners left out."""
    out = []
    for c in unicodedata.normalize('NFC', word):
        if c in NUKTAS and out:
            out[-1] += c
        elif c not in JOINERS:
            out.append(c)
    return out


def romanized(word, spelling):
    """The word spelled letter by letter, or None when a letter has no spelling."""
    out = []
    word = letters(word)
    for i, letter in enumerate(word):
        if letter == spelling.virama:
            continue
        following = word[i + 1] if i + 1 < len(word) else None
        if letter == spelling.ya and i > 0 and word[i - 1] == spelling.virama:
            out.append('y')
        elif letter in spelling.consonants:
            out.append(spelling.consonants[letter])
        elif letter in spelling.others:
            out.append(spelling.others[letter])
            continue
        else:
            return None
        # A consonant's own vowel, where no vowel sign or virama takes its place (a nasal sign
        # follows the vowel: সংসার "songsar").
        if following is not None and following != spelling.virama and \
                'VOWEL SIGN' not in unicodedata.name(following[0], ''):
            out.append(spelling.inherent)
    return ''.join(out)


def added_pairs(lang, lexicon_lines):
    """The pairs the language's lexicon ("word<TAB>count" lines) adds: none for most."""
    if lang not in LANGUAGES:
        return []
    letter, words, weight, spelling = LANGUAGES[lang]
    counted = []
    for line in lexicon_lines:
        word, count = line.split('\t')
        if letter in unicodedata.normalize('NFC', word):
            counted.append((-int(count), word))
    pairs = []
    for _, word in sorted(counted)[:words]:
        roman = romanized(word, spelling)
        if roman:
            pairs.append(f'{word}\t{roman}\t{weight:g}')
    return pairs


def english_pairs(lang):
    """The pairs of the English words the language writes as they are said: none for most."""
    return [f'{native}\t{roman}\t{ENGLISH_WEIGHT:g}'
            for native, roman in ENGLISH_WORDS.get(lang, [])]


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    lang, train, lexicon, out = sys.argv[1:]
    added = added_pairs(lang, Path(lexicon).read_text(encoding='utf-8').splitlines())
    english = english_pairs(lang)
    pairs = Path(train).read_text(encoding='utf-8') + ''.join(p + '\n' for p in added + english)
    Path(out).write_text(pairs, encoding='utf-8')
    print(f'{lang}: {len(added)} of the lexicon\'s words and {len(english)} English words added '
          'to the training pairs', file=sys.stderr)


if __name__ == '__main__':
    main()
