#!/usr/bin/env python3
"""The lexicon's words a language's training pairs hardly hold, spelled letter by letter to be
learned with them: each spelling rule, and which words are added. (The English words added are
shown typed, in the typing cases.)

    python3 romanized_words_test.py TOP
"""
import sys
import unittest
from pathlib import Path

TOP = Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else Path(__file__).parents[2]
sys.path.insert(0, str(TOP / "tools/casual"))
from romanized_words import LANGUAGES, added_pairs, romanized  # noqa: E402


class Spelling(unittest.TestCase):
    def test_bengali(self):
        spelling = LANGUAGES["bn"][3]
        cases = [
            ("হয়", "hoy", "a consonant's own vowel is o; none at the word's end"),
            ("হয়েছিল", "hoyechhil", "ya with nukta is y, before a vowel sign too"),
            ("দেয়", "dey", "a vowel sign takes the place of the own vowel"),
            ("প্রায়", "pray", "a virama joins consonants with no vowel between"),
            ("ব্যবহার", "byobohar", "ya after a virama is y"),
            ("বিদ্যালয়", "bidyaloy", "ya-phala within a word"),
            ("তাঁর", "tar", "candrabindu is not typed"),
            ("বাংলায়", "banglay", "anusvara is ng"),
            ("সংস্থায়", "songsthay", "a nasal sign follows the own vowel"),
            ("উৎসব", "utsob", "khanda ta is t"),
            ("বড়\u200cয়", "boroy", "a joiner is left out"),
        ]
        for word, roman, why in cases:
            with self.subTest(why):
                self.assertEqual(romanized(word, spelling), roman)
        self.assertIsNone(romanized("ৰয়", spelling), "a letter with no spelling")

    def test_the_commonest_words_with_the_letter_are_added(self):
        lexicon = ["নয়\t3948", "হয়\t11729", "আমি\t90000", "যায়\t3655", "ৰয়\t5000"]
        # The commonest first; a word with no spelling, or without the letter, is not added.
        self.assertEqual(added_pairs("bn", lexicon),
                         ["হয়\thoy\t0.5", "নয়\tnoy\t0.5", "যায়\tjay\t0.5"])
        self.assertEqual(added_pairs("ta", ["அது\t5"]), [])


if __name__ == "__main__":
    unittest.main()
