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
        self.assertEqual(list(odia_pairs(["জল\tjol\t2"])), ["ଜଲ\tjol\t1", "ଜଳ\tjol\t1"])
        self.assertEqual(list(odia_pairs(["घर\tghar\t3"], from_hindi=True)), ["ଘର\tghar\t3"])
        self.assertEqual(list(odia_pairs(["ৰাম\tram\t1", "bad line"])), [])


unittest.main()
