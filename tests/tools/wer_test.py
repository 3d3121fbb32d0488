#!/usr/bin/env python3
"""The word error rate that the casual figures are given in.

    python3 wer_test.py TOP
"""
import sys
import unittest
from pathlib import Path

TOP = Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else Path(__file__).parents[2]
sys.path.insert(0, str(TOP / "tools/casual"))
from wer import word_error_rate, words  # noqa: E402


class WordErrorRate(unittest.TestCase):
    def test_sentences(self):
        meant = "उसने कहा कि वह 1950 में आया।"  # seven words
        cases = [
            ("उसने कहा कि वह 1950 में आया।", 0, "the same"),
            ("उसने कहा की वह 1950 में आया।", 1, "one word wrong"),
            ("उसने कहा कि वह १९५० में आया", 1, "native digits; the danda alone differs"),
            ("उसने कहा कि वह 1950 में", 1, "a word missing"),
            ("उसने कहा कि वह 1950 में आया आया", 1, "a word too many"),
            ("उसने कहाकि वह 1950 में आया", 2, "two words run together"),
            ("", 7, "nothing typed"),
        ]
        for typed, wrong, why in cases:
            with self.subTest(why):
                self.assertAlmostEqual(word_error_rate([typed], [meant]), 100 * wrong / 7)

    def test_over_all_sentences_by_their_words(self):
        # Two errors in a long sentence and none in a short one: 2 of 5 words, not a mean of rates.
        self.assertAlmostEqual(word_error_rate(["a x c y", "e"], ["a b c d", "e"]), 40.0)

    def test_words_are_compared_as_written(self):
        self.assertEqual(words('"क़लम," (कहा) — हाँ!'), ["क़लम", "कहा", "हाँ"])
        # क़ as one code point or as क and the nukta sign: the same word once normalized.
        self.assertEqual(words("\u0958"), words("\u0915\u093c"))
        self.assertEqual(words("। ..."), [])

    def test_sentence_counts_must_agree(self):
        with self.assertRaises(ValueError):
            word_error_rate(["a"], ["a", "b"])


unittest.main()
