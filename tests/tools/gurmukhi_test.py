#!/usr/bin/env python3
"""Hindi words written as Punjabi writes them, for Punjabi's lexicon: each spelling rule that
differs between the two scripts, and the words that cannot carry over.

    python3 gurmukhi_test.py TOP
"""
import sys
import unittest
from pathlib import Path

TOP = Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else Path(__file__).parents[2]
sys.path.insert(0, str(TOP / "tools/casual"))
from gurmukhi import gurmukhi_from_devanagari  # noqa: E402


class Writing(unittest.TestCase):
    def test_each_rule(self):
        cases = [
            ("पीटरसन", "ਪੀਟਰਸਨ", "letters at the same places"),
            ("हिंदी", "ਹਿੰਦੀ", "anusvara after a short vowel is tippi"),
            ("हिन्दी", "ਹਿੰਦੀ", "a nasal before a consonant is tippi"),
            ("गांव", "ਗਾਂਵ", "anusvara after a long vowel is bindi"),
            ("बच्चे", "ਬੱਚੇ", "a doubled consonant is addak"),
            ("अच्छा", "ਅੱਛਾ", "a consonant before its aspirate is addak"),
            ("प्रकाश", "ਪ੍ਰਕਾਸ਼", "ra is subjoined; sha is sa with nukta"),
            ("उन्हें", "ਉਨ੍ਹੇਂ", "ha is subjoined, even after a nasal"),
            ("स्कूल", "ਸਕੂਲ", "a cluster's first consonant is written whole"),
            ("प्यार", "ਪਿਆਰ", "a consonant with ya before aa is -iaa"),
            ("बताया", "ਬਤਾਇਆ", "ya between vowels is a vowel letter"),
            ("लिया", "ਲਿਆ", "i and yaa are iaa"),
            ("गये", "ਗਏ", "ya before e is e"),
            ("भारतीय", "ਭਾਰਤੀ", "a final -iiya is -ii"),
            ("शक्ति", "ਸ਼ਕਤੀ", "a final short i is long"),
            ("कृपा", "ਕ੍ਰਿਪਾ", "vocalic r is ri"),
            ("ज\u093Cिंदगी", "ਜ\u0A3Cਿੰਦਗੀ", "a nukta letter is decomposed"),
            ("\u095Bिंदगी", "ਜ\u0A3Cਿੰਦਗੀ", "a precomposed one too"),
            ("पढ़ाई", "ਪੜਾਈ", "rha is Gurmukhi's own letter"),
            ("क़िला", "ਕਿਲਾ", "qa is ka"),
        ]
        for hindi, punjabi, rule in cases:
            with self.subTest(rule=rule):
                self.assertEqual(gurmukhi_from_devanagari(hindi), punjabi)

    def test_what_does_not_carry_over(self):
        for word, why in [
            ("दुःख", "visarga"),
            ("ऑफ़िस", "the English o"),
            ("क्", "a final virama"),
            ("्पेन", "a virama first"),
            ("व्यक्ति", "ya in a cluster before another vowel"),
            ("hello", "not Devanagari"),
            ("", "nothing"),
        ]:
            with self.subTest(why=why):
                self.assertIsNone(gurmukhi_from_devanagari(word))


if __name__ == "__main__":
    unittest.main()
