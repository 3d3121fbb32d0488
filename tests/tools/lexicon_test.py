#!/usr/bin/env python3
"""A language's words as the lexicon counts them: a word the texts write two ways (a nukta
letter precomposed or not) is one word, counted once under the training words' spelling.

    python3 lexicon_test.py TOP
"""
import gzip
import sys
import tempfile
import unicodedata
import unittest
from pathlib import Path

TOP = Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else Path(__file__).parents[2]
sys.path.insert(0, str(TOP / "tools/casual"))
from lexicon import LANGUAGES, is_word, text_counts  # noqa: E402

PRECOMPOSED = "\u09b9\u09df"  # হয় with U+09DF, as the subtitle counts write it
DECOMPOSED = "\u09b9\u09af\u09bc"  # the same word as NFC and the training words write it


class Counting(unittest.TestCase):
    def test_a_word_written_two_ways_is_counted_once(self):
        with tempfile.TemporaryDirectory() as data:
            (Path(data) / "bn").mkdir()
            (Path(data) / "freq").mkdir()
            with gzip.open(Path(data) / "bn" / "bn.wiki-text.txt.gz", "wt", encoding="utf-8") as f:
                f.write(f"এটা {DECOMPOSED}। তা {PRECOMPOSED}\n")
            subtitles = Path(data) / "freq" / "bn.txt"
            subtitles.write_text(f"{PRECOMPOSED} 5\nএটা 2\n", encoding="utf-8")
            counts = text_counts("bn", data, LANGUAGES["bn"][0])
        self.assertEqual(counts[DECOMPOSED], 1 + 1 + 5)
        self.assertEqual(counts["এটা"], 1 + 2)
        self.assertNotIn(PRECOMPOSED, counts)
        for word in counts:
            self.assertEqual(unicodedata.normalize("NFC", word), word)


class Words(unittest.TestCase):
    def test_a_word_begins_with_a_letter(self):
        # Text cut after a letter leaves pieces that begin with its sign: no word of the lexicon.
        cases = [
            ("hi", "अनुवाद", True),  # अनुवाद
            ("hi", "ःअनुवाद", False),  # a visarga first
            ("hi", "ंकोई", False),  # an anusvara first
            ("bn", "্য", False),  # a virama first
            ("ml", "ാ", False),  # a vowel sign alone
            ("ta", "ஃகரி", True),  # Tamil's aytham is a letter
            ("hi", "‌क", False),  # a joiner first
        ]
        for language, word, expected in cases:
            with self.subTest(word=word):
                self.assertEqual(is_word(word, LANGUAGES[language][0]), expected)

    def test_only_a_consonant_carries_a_vowel_sign(self):
        cases = [
            ("hi", "चाहिए", True),
            ("hi", "चािहए", False),  # a sign after a sign
            ("pa", "ਨੂੰ", True),  # tippi after a sign
            ("pa", "ਨੂੂੰ", False),
            ("hi", "हैं", True),  # anusvara after a sign
            ("hi", "कंा", False),  # a sign after an anusvara
            ("te", "యొక్క", True),
            ("te", "యెుక్క", False),
            ("hi", "माॅरिशस", True),  # the candra e after an aa sign: an English o
        ]
        for language, word, expected in cases:
            with self.subTest(word=word):
                self.assertEqual(is_word(word, LANGUAGES[language][0]), expected)


if __name__ == "__main__":
    unittest.main()
