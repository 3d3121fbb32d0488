#!/usr/bin/env python3
"""Chooses the weights a casual word typed after other words is ranked with, on sentences.

    tools/casual/tune_sentences.py TRAINER KAVOLT_TYPE LANG [--from-current]

A word alone is ranked with the weights the trainer tunes on the dev words; a word in running
text, where the common words come back again and again and the words before it say much of what
its frequency says, with its own (--text-native-weight, --text-lexicon-weight,
--text-open-native-weight, --text-open-penalty, --text-silent-weight,
--text-dropped-nasal-weight and --context-weight). This climbs them, from the word weights (and
no silent or dropped nasal weight), or with --from-current from the
text weights the language's line in tools/casual/options.tsv gives (the model changed since they
were chosen), one at a time with steps that halve, on the word error rate of the first half of
the language's romanized dev sentences typed whole through kavolt-type, and reports the rate on
the second half, which the climb never saw, before and after. It reweighs the model in Data/
(made by ./dev casual-models, whose report build/casual/LANG.txt holds its word weights) and
prints the options for tools/casual/options.tsv; it changes no file.
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from figures import DATA, LANGUAGES, TOP, as_typed, kavolt_type
from wer import word_error_rate

OPTIONS = ['--text-native-weight', '--text-lexicon-weight', '--text-open-native-weight',
           '--text-open-penalty', '--text-silent-weight', '--text-dropped-nasal-weight',
           '--context-weight']
FIRST_STEPS = [0.25, 0.2, 0.25, 4.0, 1.0, 1.0, 0.5]
ROUNDS = 3


def word_weights(code):
    """The word weights the trainer chose and the context weight it was given."""
    report = (TOP / 'build/casual' / f'{code}.txt').read_text()
    found = re.findall(r'weights: native (\S+), lexicon (\S+), open native (\S+), '
                       r'open penalty (\S+)', report)
    if not found:
        sys.exit(f'build/casual/{code}.txt names no weights: run ./dev casual-models first')
    options = TOP / 'build/tool/tools/casual' / f'{code}.options'
    context = re.findall(r'--context-weight (\S+)', options.read_text()) if options.exists() else []
    # The language's own line comes before the default in the options file. A word alone
    # weighs a unit spelled by no letter, a nasal sign too, as its spelling says.
    return [float(w) for w in found[-1]] + [0.0, 0.0, float(context[0]) if context else 1.25]


def current_weights(code, start):
    """The text weights of the language's line in options.tsv, start's where it names none."""
    lines = (TOP / 'tools/casual/options.tsv').read_text().splitlines()
    line = next((x for x in lines if x.startswith(code + '\t')), '')
    named = dict(re.findall(r'(--[a-z-]+) (\S+)', line))
    return [float(named.get(option, weight)) for option, weight in zip(OPTIONS, start)]


def main():
    arguments = [a for a in sys.argv[1:] if a != '--from-current']
    if len(arguments) != 3 or len(sys.argv) - len(arguments) > 2:
        sys.exit(__doc__)
    trainer, tool, code = arguments
    language = dict(LANGUAGES)[code]
    prefix = DATA / code / f'{code}.romanized.rejoined.dev.'
    roman = [as_typed(line) for line in Path(str(prefix) + 'roman.txt').read_text().splitlines()]
    native = Path(str(prefix) + 'native.txt').read_text().splitlines()
    half = len(roman) // 2
    halves = {'tuned on': (0, half), 'checked on': (half, len(roman))}

    def rates(weights, which):
        folder = Path(tempfile.mkdtemp(prefix='kavolt-tune-'))
        try:
            for entry in os.listdir(TOP / 'Data'):
                if entry != f'{code}.casual':
                    os.symlink(TOP / 'Data' / entry, folder / entry)
            arguments = [trainer, '--model', str(TOP / 'Data' / f'{code}.casual'),
                         '--out', str(folder / f'{code}.casual')]
            for option, weight in zip(OPTIONS, weights):
                arguments += [option, str(weight)]
            subprocess.run(arguments, check=True, capture_output=True)
            result = {}
            for name in which:
                first, last = halves[name]
                typed = kavolt_type(tool, language, [], roman[first:last], folder)
                result[name] = word_error_rate(typed, native[first:last])
            return result
        finally:
            shutil.rmtree(folder)

    start = word_weights(code)
    best = current_weights(code, start) if '--from-current' in sys.argv else start
    best_rate = rates(best, ['tuned on'])['tuned on']
    with concurrent.futures.ThreadPoolExecutor(len(OPTIONS) * 2) as pool:
        for round_ in range(ROUNDS):
            improved = True
            while improved:
                trials = [[round(w + direction * FIRST_STEPS[i] / 2**round_, 5) if i == p else w
                           for i, w in enumerate(best)]
                          for p in range(len(OPTIONS)) for direction in (1, -1)]
                found = list(pool.map(lambda w: rates(w, ['tuned on'])['tuned on'], trials))
                i = min(range(len(trials)), key=found.__getitem__)
                improved = found[i] < best_rate
                if improved:
                    best, best_rate = trials[i], found[i]
    before, after = rates(start, list(halves)), rates(best, list(halves))
    if '--from-current' in sys.argv:
        now = rates(current_weights(code, start), list(halves))
    for name in halves:
        print(f'{code}: WER {name} the {"first" if name == "tuned on" else "second"} half: '
              f'{before[name]:.2f} with the word weights, '
              + (f'{now[name]:.2f} with those of options.tsv, ' if '--from-current' in sys.argv
                 else '') + f'{after[name]:.2f} with these', file=sys.stderr)
    print(code + '\t' + ' '.join(f'{o} {w:g}' for o, w in zip(OPTIONS, best)))


if __name__ == '__main__':
    main()
