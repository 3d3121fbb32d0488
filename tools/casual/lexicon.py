#!/usr/bin/env python3
"""Gathers a language's words with counts for its casual-typing model, from Dakshina's Wikipedia
text, the subtitle word counts, and the Debian dictionaries (aspell, hunspell, tesseract's word
lists: words they know count 0). Punjabi also takes Hindi's words, written in Gurmukhi, as words
no text counted: the two languages share many names and loanwords, and Hindi has far more text.

    tools/casual/lexicon.py LANG DATA_FOLDER OUT.tsv

Writes "word<TAB>count" lines sorted by word, so that the same sources make the same file.
A source that is missing is named on standard error and left out.
"""
import collections
import glob
import gzip
import os
import subprocess
import sys
import tempfile
import unicodedata

from gurmukhi import gurmukhi_from_devanagari

# Each language's Unicode block, Debian's dictionary names and tesseract's language.
LANGUAGES = {
    'hi': (0x0900, 'hi', 'hin'), 'mr': (0x0900, 'mr', 'mar'), 'bn': (0x0980, 'bn', 'ben'),
    'pa': (0x0A00, 'pa', 'pan'), 'gu': (0x0A80, 'gu', 'guj'), 'or': (0x0B00, 'or', 'ori'),
    'ta': (0x0B80, 'ta', 'tam'), 'te': (0x0C00, 'te', 'tel'), 'kn': (0x0C80, 'kn', 'kan'),
    'ml': (0x0D00, 'ml', 'mal'),
}
# Languages that borrow another's words, and how they write them.
BORROWS = {'pa': ('hi', gurmukhi_from_devanagari)}
# The most words a lexicon keeps: all that Malayalam's sources know (523,000), whose long
# inflected forms are many; the other languages have fewer.
MAX_WORDS = 600000
PUNCTUATION = '.,;:!?()[]{}"\'-\u2018\u2019\u201c\u201d\u0964\u0965'
# Digits and dandas are no letters of a word.
NOT_LETTERS = set(range(0x66, 0x70)) | {0x64, 0x65}
# Where each block holds its vowel signs, first and last.
VOWEL_SIGNS = (0x3E, 0x4C)
CANDRA_E = 0x45


def is_word(word, block):
    if not word:
        return False
    for c in word:
        o = ord(c)
        if o in (0x200C, 0x200D):
            continue
        if not block <= o < block + 0x80 or (o - block) in NOT_LETTERS:
            return False
    # A word begins with a letter: one that begins with a vowel sign, a virama or a nukta is a
    # piece of a word the text was cut into.
    first = word[0]
    if ord(first) in (0x200C, 0x200D) or unicodedata.category(first).startswith('M'):
        return False
    # Only a consonant carries a vowel sign: one after a vowel sign, a candrabindu, an anusvara
    # or a visarga is a slip of a typist or of an old font's converter (चािहए, ਨੂੂੰ). The candra
    # e also follows an aa sign, to write an English o (माॅरिशस).
    for before, sign in zip(word, word[1:]):
        before, sign = ord(before) - block, ord(sign) - block
        if VOWEL_SIGNS[0] <= sign <= VOWEL_SIGNS[1] and sign != CANDRA_E and (
                VOWEL_SIGNS[0] <= before <= VOWEL_SIGNS[1] or 0x01 <= before <= 0x03):
            return False
    return True


def normal(word):
    """The word as the training words write it (NFC): the subtitles and some dictionaries write
    nukta letters precomposed (Bengali's U+09DF, Devanagari's U+0958), and a word written two
    ways would be counted twice and one of its spellings never offered."""
    return unicodedata.normalize('NFC', word)


def command_words(args):
    try:
        out = subprocess.run(args, check=True, capture_output=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        print(f'{args[0]}: {error}', file=sys.stderr)
        return []
    return out.decode('utf-8', 'replace').split()


def aspell_words(name):
    listing = subprocess.run(['aspell', '-l', name, 'dump', 'master'], capture_output=True)
    if listing.returncode != 0:
        print(f'aspell {name}: no dictionary', file=sys.stderr)
        return []
    expanded = subprocess.run(['aspell', '-l', name, 'expand'], input=listing.stdout,
                              capture_output=True)
    return expanded.stdout.decode('utf-8', 'replace').split()


def hunspell_words(name):
    words = []
    for dic in sorted(glob.glob(f'/usr/share/hunspell/{name}_*.dic')):
        words += [w.split('/')[0] for w in command_words(['unmunch', dic, dic[:-4] + '.aff'])]
    return words


def tesseract_words(name):
    found = sorted(glob.glob(f'/usr/share/tesseract-ocr/*/tessdata/{name}.traineddata'))
    if not found:
        print(f'tesseract {name}: no language data', file=sys.stderr)
        return []
    with tempfile.TemporaryDirectory() as folder:
        prefix = os.path.join(folder, name + '.')
        subprocess.run(['combine_tessdata', '-u', found[-1], prefix], capture_output=True)
        listing = os.path.join(folder, 'words.txt')
        subprocess.run(['dawg2wordlist', prefix + 'lstm-unicharset', prefix + 'lstm-word-dawg',
                        listing], capture_output=True)
        if not os.path.exists(listing):
            print(f'tesseract {name}: no word list', file=sys.stderr)
            return []
        with open(listing, encoding='utf-8', errors='replace') as f:
            return f.read().split()


def text_counts(lang, data, block):
    """How often the language's texts use each word."""
    counts = collections.Counter()
    wiki = os.path.join(data, lang, f'{lang}.wiki-text.txt.gz')
    if os.path.exists(wiki):
        with gzip.open(wiki, 'rt', encoding='utf-8') as f:
            for line in f:
                for word in line.split():
                    word = normal(word.strip(PUNCTUATION))
                    if is_word(word, block):
                        counts[word] += 1
    else:
        # Odia has no Wikipedia text of Dakshina's: its everyday sentences stand in.
        everyday = os.path.join(data, 'text', f'{lang}.sentences.txt')
        print(f'{wiki}: missing; counting {everyday}', file=sys.stderr)
        if os.path.exists(everyday):
            with open(everyday, encoding='utf-8') as f:
                for line in f:
                    for word in line.split():
                        word = normal(word.strip(PUNCTUATION))
                        if is_word(word, block):
                            counts[word] += 1
    subtitles = os.path.join(data, 'freq', f'{lang}.txt')
    if os.path.exists(subtitles):
        with open(subtitles, encoding='utf-8') as f:
            for line in f:
                fields = line.split()
                if len(fields) == 2 and fields[1].isdigit() and is_word(normal(fields[0]), block):
                    counts[normal(fields[0])] += int(fields[1])
    return counts


def dictionary_words(lang, block):
    """The words Debian's dictionaries know, with how many of them know each."""
    _, dictionary, tesseract = LANGUAGES[lang]
    listed = collections.Counter()
    sources = (aspell_words(dictionary), hunspell_words(dictionary), tesseract_words(tesseract))
    for source in sources:
        listed.update(set(normal(word) for word in source if is_word(normal(word), block)))
    return listed


def add_uncounted(counts, known, count=0):
    """Adds the known words that no text counted, those known more first, then the shorter, up
    to MAX_WORDS in all."""
    for word in sorted((w for w in known if w not in counts),
                       key=lambda w: (-known[w], len(w), w)):
        if len(counts) >= MAX_WORDS:
            break
        counts[word] = count


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in LANGUAGES:
        sys.exit(__doc__)
    lang, data, out = sys.argv[1], sys.argv[2], sys.argv[3]
    block = LANGUAGES[lang][0]
    counts = text_counts(lang, data, block)
    # Words that no text counted, from the dictionaries, those more dictionaries know first (an
    # agglutinative language's dictionary expands to millions of forms, and each costs the
    # program memory).
    listed = dictionary_words(lang, block)
    # Where words are borrowed, a word the language's own dictionaries know counts once, above
    # the borrowed ones.
    add_uncounted(counts, listed, int(lang in BORROWS))
    if lang in BORROWS:
        # Then the lender's words, the more its texts use them first.
        lender, write = BORROWS[lang]
        lender_block = LANGUAGES[lender][0]
        lent = text_counts(lender, data, lender_block)
        for word in dictionary_words(lender, lender_block):
            lent.setdefault(word, 0)
        written = collections.Counter()
        for word, count in lent.items():
            borrowed = write(word)
            if borrowed is not None:
                borrowed = normal(borrowed)
            if borrowed is not None and is_word(borrowed, block):
                written[borrowed] += count
        add_uncounted(counts, written)
    with open(out, 'w', encoding='utf-8') as f:
        for word in sorted(counts):
            f.write(f'{word}\t{counts[word]}\n')
    print(f'{lang}: {len(counts)} words', file=sys.stderr)


if __name__ == '__main__':
    main()
