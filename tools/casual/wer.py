#!/usr/bin/env python3
"""Word error rate of typed sentences against the sentences meant, in percent.

    tools/casual/wer.py TYPED MEANT      (two files, one sentence a line, as many lines)

Words are split at white space, with punctuation stripped from both ends of each and NFC
applied; a word stripped to nothing is no word. The rate is the word edit distance
(substitutions, insertions, deletions) summed over the sentences, over the words meant.
"""
import sys
import unicodedata

# ASCII punctuation, quotes, dashes and the dandas.
PUNCTUATION = ('.,;:!?()[]{}<>"\'`-_/\\|*&^%$#@~+=' '\u2018\u2019\u201c\u201d\u2013\u2014\u2026'
               '\u0964\u0965')


def words(sentence):
    """The words of a sentence, as they are compared."""
    stripped = (unicodedata.normalize('NFC', w).strip(PUNCTUATION) for w in sentence.split())
    return [w for w in stripped if w]


def edit_distance(typed, meant):
    """Fewest substitutions, insertions and deletions that make typed into meant."""
    row = list(range(len(meant) + 1))
    for i, t in enumerate(typed, 1):
        diagonal, row[0] = row[0], i
        for j, m in enumerate(meant, 1):
            diagonal, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, diagonal + (t != m))
    return row[-1]


def word_error_rate(typed_sentences, meant_sentences):
    """Percent of the words meant that are wrong, over all sentences (pairs in order)."""
    errors = total = 0
    for typed, meant in zip(typed_sentences, meant_sentences, strict=True):
        meant_words = words(meant)
        errors += edit_distance(words(typed), meant_words)
        total += len(meant_words)
    return 100 * errors / max(total, 1)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    typed, meant = (open(name, encoding='utf-8').read().splitlines() for name in sys.argv[1:])
    print(f'{word_error_rate(typed, meant):.2f}')


if __name__ == '__main__':
    main()
