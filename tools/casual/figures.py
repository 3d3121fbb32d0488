#!/usr/bin/env python3
"""Measures the casual layouts on the held-out (dev) data through kavolt-type, as users meet
them, and writes the README's table between its markers.

    tools/casual/figures.py KAVOLT_TYPE [README.md]

Per language: top-1 and top-5 over the dev romanization rows (each romanization people typed
for a word, as its own row), and the word error rate of the romanized dev sentences typed whole,
as a user would, the top candidate at each word, against the native sentences (wer.py).
"""
import re
import subprocess
import sys
import unicodedata
from pathlib import Path

from wer import word_error_rate

TOP = Path(__file__).resolve().parents[2]
DATA = TOP / 'tools/casual/data'
LANGUAGES = [('hi', 'Hindi'), ('bn', 'Bengali'), ('gu', 'Gujarati'), ('kn', 'Kannada'),
             ('ml', 'Malayalam'), ('mr', 'Marathi'), ('pa', 'Punjabi'), ('ta', 'Tamil'),
             ('te', 'Telugu')]
# Published, measured on Dakshina's test rows (IndicXlit, AI4Bharat): top-1.
INDICXLIT = {'hi': 60.56, 'bn': 55.49, 'gu': 62.02, 'kn': 77.18, 'ml': 63.56, 'mr': 64.85,
             'pa': 47.24, 'ta': 68.10, 'te': 73.38}
# Published, measured on Dakshina's test sentences (Kirov et al. 2024, the best context-aware
# system): word error rate.
KIROV_2024 = {'bn': 15.0, 'ta': 14.7}


# What a user at a US keyboard types for the few other characters the romanized sentences hold.
AS_TYPED = str.maketrans({'\u2018': "'", '\u2019': "'", '\u201c': '"', '\u201d': '"',
                          '\u2013': '-', '\u2014': '-', '\u2026': '...', '\u2022': '*',
                          '\u00b7': '.'})


def as_typed(line):
    """The line as typed at a US keyboard: accents and zero-width joiners left out, and the
    odd letter of another script too (its word then comes out wrong)."""
    decomposed = unicodedata.normalize('NFKD', line.translate(AS_TYPED))
    return ''.join(c for c in decomposed if ' ' <= c <= '~')


def kavolt_type(tool, language, args, lines, data=TOP / 'Data'):
    run = subprocess.run([tool, '--data', str(data), '--language', language,
                          '--layout', 'Casual'] + args,
                         input='\n'.join(lines) + '\n', capture_output=True, text=True)
    # A line it cannot type or rank it prints empty (status 1): that counts as wrong.
    if run.returncode not in (0, 1):
        sys.exit(f'{tool} failed for {language}: {run.stderr.strip()}')
    if run.stderr:
        print(f'{language}: {len(run.stderr.splitlines())} lines not typed', file=sys.stderr)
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
    typed = kavolt_type(tool, language, [], [as_typed(line) for line in roman])
    return 100 * top1 / len(rows), 100 * top5 / len(rows), word_error_rate(typed, native), len(rows)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    tool = sys.argv[1]
    lines = ['| Language | Top-1 (dev words) | Top-5 (dev words) | WER (dev sentences) | '
             'IndicXlit top-1 (published, test) | Kirov et al. 2024 WER (published, test) |',
             '|---|---|---|---|---|---|']
    rates = []
    for code, language in LANGUAGES:
        top1, top5, rate, _ = measure(tool, code, language)
        rates.append(rate)
        published = f'{KIROV_2024[code]:.1f}%' if code in KIROV_2024 else ''
        lines.append(f'| {language} | {top1:.2f}% | {top5:.2f}% | {rate:.1f}% | '
                     f'{INDICXLIT[code]:.2f}% | {published} |')
        print(lines[-1], file=sys.stderr)
    # To two places: a mean just above a round figure would be shown as that figure.
    lines.append(f'| mean | | | {sum(rates) / len(rates):.2f}% | | 14.4% (12 languages) |')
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


if __name__ == '__main__':
    main()
