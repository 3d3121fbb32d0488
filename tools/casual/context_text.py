#!/usr/bin/env python3
"""The native text a language's word context is counted from: one sentence a line, its words
apart by single spaces, split and cleaned as the sentence figures compare words (wer.py).

    tools/casual/context_text.py LANG DATA OUT

Sentences end at . ? ! and the dandas. From DATA/LANG/LANG.wiki-text.txt.gz (Wikipedia) and
DATA/text/LANG.sentences.txt (everyday sentences), where there are any. A line that is one of
the dev sentences is left out, so that the figures on them measure what the model learned, not
what it remembers.
"""
import gzip
import re
import sys
import unicodedata
from pathlib import Path

from wer import words

# Where a sentence ends within a line: as the program starts a new one after these.
SENTENCE_END = re.compile(r'(?<=[.?!\u0964\u0965])\s+')


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    lang, data, out = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    dev_file = data / lang / f'{lang}.romanized.rejoined.dev.native.txt'
    dev = set()
    if dev_file.exists():
        dev = {unicodedata.normalize('NFC', line.strip())
               for line in dev_file.read_text(encoding='utf-8').splitlines()}
    lines = []
    wiki_file = data / lang / f'{lang}.wiki-text.txt.gz'
    if wiki_file.exists():
        with gzip.open(wiki_file, 'rt', encoding='utf-8') as wiki:
            lines = wiki.read().splitlines()
    everyday = data / 'text' / f'{lang}.sentences.txt'
    if everyday.exists():
        lines += everyday.read_text(encoding='utf-8').splitlines()
    kept = left_out = 0
    with open(out, 'w', encoding='utf-8') as text:
        for line in lines:
            if unicodedata.normalize('NFC', line.strip()) in dev:
                left_out += 1
                continue
            for part in SENTENCE_END.split(line):
                sentence = words(part)
                if sentence:
                    text.write(' '.join(sentence) + '\n')
                    kept += 1
    print(f'{lang}: {kept} sentences, {left_out} dev sentences left out', file=sys.stderr)


main()
