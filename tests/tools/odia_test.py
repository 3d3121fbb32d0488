#!/usr/bin/env python3
"""Bengali and Hindi words written in Odia's script, for Odia's borrowed spelling model: each
rule where the letters do not simply go by name, and the words that cannot carry over.

    python3 odia_test.py TOP
"""
import sys
import unittest
from pathlib import Path

TOP = Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else Path(__file__).parents[2]
sys.path.insert(0, str(TOP / "tools/casual"))
from odia import ODIA_LLA, odia_from_bengali, odia_from_devanagari, odia_pairs  # noqa: E402


class Writing(unittest.TestCase):
    def test_from_bengali(self):
        cases = [
            ("ভারত", "ଭାରତ", "letters by name"),
            ("নমস্কার", "ନମସ୍କାର", "a conjunct with the virama"),
            ("বাক্য", "ବାକ୍ୟ", "ya-phala is yya-phala"),
            ("হয়েছিল", "ହୟେଛିଲ", "ya with nukta is yya"),
            ("উৎসব", "ଉତ୍ସବ", "khanda ta is ta with virama"),
            ("বড়", "ବଡ଼", "rra stays a letter with nukta"),
            ("কাঁচা", "କାଁଚା", "candrabindu"),
            ("যদি", "ଯଦି", "ya is ya: both say ja"),
        ]
        for bengali, odia, why in cases:
            with self.subTest(why):
                self.assertEqual(odia_from_bengali(bengali), odia)
        self.assertEqual(odia_from_bengali("জল", ODIA_LLA), "ଜଳ")
        self.assertIsNone(odia_from_bengali("ৰাম"), "Assamese ra has no Odia letter")
        self.assertIsNone(odia_from_bengali("abc"))

    def test_from_devanagari(self):
        cases = [
            ("घर", "ଘର", "letters by name"),
            ("प्यार", "ପ୍ୟାର", "ya is yya"),
            ("विद्यालय", "ବିଦ୍ୟାଲୟ", "va is ba"),
            ("ज़रूर", "ଜରୂର", "a nukta Odia has no letter for is left out"),
            ("बड़ा", "ବଡ଼ା", "rra stays"),
            ("कॉलेज", "କୋଲେଜ", "candra o is o"),
        ]
        for hindi, odia, why in cases:
            with self.subTest(why):
                self.assertEqual(odia_from_devanagari(hindi), odia)
        self.assertIsNone(odia_from_devanagari("ॲ"), "no Odia letter")

    def test_pairs_with_la_are_given_both_ways_at_half_weight(self):
        self.assertEqual(list(odia_pairs(["জল\tjol\t2"])),
                         ["ଜଲ\tjol\t1", "ଜଲ\tjola\t0.5", "ଜଳ\tjol\t1", "ଜଳ\tjola\t0.5"])
        self.assertEqual(list(odia_pairs(["ৰাম\tram\t1", "bad line"])), [])

    def test_a_last_inherent_vowel_is_typed_too_at_half_weight(self):
        cases = [
            ("घर\tghar\t3", ["ଘର\tghar\t3", "ଘର\tghara\t1.5"], "a consonant's vowel, unsaid"),
            ("समय\tsamay\t2", ["ସମୟ\tsamay\t2", "ସମୟ\tsamaya\t1"], "yya"),
            ("लड़\tlad\t2", ["ଲଡ଼\tlad\t2", "ଲଡ଼\tlada\t1"], "a letter with nukta"),
            ("घर\tghara\t1", ["ଘର\tghara\t1"], "typed already"),
            ("बड़ा\tbada\t1", ["ବଡ଼ା\tbada\t1"], "a vowel sign"),
            ("जगत्\tjagat\t1", ["ଜଗତ୍\tjagat\t1"], "a virama"),
            ("हूँ\thun\t1", ["ହୂଁ\thun\t1"], "a candrabindu"),
        ]
        for pair, odia, why in cases:
            with self.subTest(why):
                self.assertEqual(list(odia_pairs([pair], from_hindi=True)), odia)


unittest.main()
