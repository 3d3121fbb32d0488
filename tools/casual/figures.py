#!/usr/bin/env python3
"""Measures the casual layouts on the held-out (dev) data through kavolt-type, as users meet
them, and writes the README's table between its markers.

    tools/casual/figures.py KAVOLT_TYPE [README.md]

Per language: top-1 and top-5 over the dev romanization rows (each romanization people typed
for a word, as its own row), and the share of the words of the romanized dev sentences that come
out as the native sentences have them (the sentences typed whole, as a user would, the top
candidate at each word; compared word by word where both sides have as many words).
"""
import re
import subprocess
import sys
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
DATA = TOP / 'tools/casual/data'
LANGUAGES = [('hi', 'Hindi'), ('bn', 'Bengali'), ('gu', 'Gujarati'), ('kn', 'Kannada'),
             ('ml', 'Malayalam'), ('mr', 'Marathi'), ('pa', 'Punjabi'), ('ta', 'Tamil'),
             ('te', 'Telugu')]
# Published, measured on Dakshina's test rows (IndicXlit, AI4Bharat): top-1.
INDICXLIT = {'hi': 60.56, 'bn': 55.49, 'gu': 62.02, 'kn': 77.18, 'ml': 63.56, 'mr': 64.85,
             'pa': 47.24, 'ta': 68.10, 'te': 73.38}
PUNCTUATION = '.,;:!?()[]{}"\'-\u2018\u2019\u201c\u201d\u0964\u0965'


def kavolt_type(tool, language, args, lines):
    run = subprocess.run([tool, '--data', str(TOP / 'Data'), '--language', language,
                          '--layout', 'Casual'] + args,
                         input='\n'.join(lines) + '\n', capture_output=True, text=True)
    return run.stdout.split('\n')[:len(lines)]


def measure(tool, code, language):
    rows = [line.split('\t') for line in
            (DATA / code / f'{code}.translit.sampled.dev.tsv').read_text().splitlines()]
    rows = [(native, roman) for native, roman, _ in rows if roman.isascii() and roman.isalpha()]
    ranked = kavolt_type(tool, language, ['--candidates', '5'], [r for _, r in rows])
    top1 = sum(1 for (native, _), line in zip(rows, ranked) if line.split('\t')[0] == native)
    top5 = sum(1 for (native, _), line in zip(rows, ranked) if native in line.split('\t'))
    prefix = DATA / code / f'{code}.romanized.rejoined.dev.'
    roman = (Path(str(prefix) + 'roman.txt')).read_text().splitlines()
    native = (Path(str(prefix) + 'native.txt')).read_text().splitlines()
    typed = kavolt_type(tool, language, [], roman)
    words = right = 0
    for out, want in zip(typed, native):
        got = [w.strip(PUNCTUATION) for w in out.split()]
        meant = [w.strip(PUNCTUATION) for w in want.split()]
        if len(got) != len(meant):
            continue
        for g, m in zip(got, meant):
            if not m:
                continue
            words += 1
            right += g == m
    return 100 * top1 / len(rows), 100 * top5 / len(rows), 100 * right / max(words, 1), len(rows)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    tool = sys.argv[1]
    lines = ['| Language | Top-1 (dev words) | Top-5 (dev words) | Words of dev sentences | '
             'IndicXlit top-1 (published, test) |', '|---|---|---|---|---|']
    for code, language in LANGUAGES:
        top1, top5, sentences, rows = measure(tool, code, language)
        lines.append(f'| {language} | {top1:.2f}% | {top5:.2f}% | {sentences:.2f}% | '
                     f'{INDICXLIT[code]:.2f}% |')
        print(lines[-1], file=sys.stderr)
    table = '\n'.join(lines)
    if len(sys.argv) == 3:
        readme = Path(sys.argv[2])
        text = readme.read_text()
        begin = '<!-- casual figures: written by tools/casual/figures.py -->'
        end = '<!-- end of casual figures -->'
        text = re.sub(re.escape(begin) + '.*?' + re.escape(end),
                      lambda _: f'{begin}\n{table}\n{end}', text, flags=re.S)
        readme.write_text(text)
    else:
        print(table)


main()
