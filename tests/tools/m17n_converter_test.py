#!/usr/bin/env python3
"""The m17n converter keeps the rules a keymap can express, says why it drops each other one,
and writes a keymap the program reads.

    python3 m17n_converter_test.py TOP
"""
import sys
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

TOP = Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else Path(__file__).parents[2]
sys.path.insert(0, str(TOP / "tools/m17n"))
sys.path.insert(0, str(TOP / "tools/keymapgen"))
from keymapgen import hex_output  # noqa: E402
from mim import Char, MimError, Symbol, parse, read_input_method  # noqa: E402
from mim2kavolt import Conversion, keymap_xml  # noqa: E402

FIXTURES = TOP / "tests/data/m17n"


def convert(name: str) -> Conversion:
    return Conversion(read_input_method(FIXTURES / f"{name}.mim", FIXTURES))


class Reading(unittest.TestCase):
    def test_tokens_of_each_kind(self):
        cases = [
            ('("(" ?()', [["(", Char("(")]]),
            ('("\\"" ?\\" ?\\\\)', [['"', Char('"'), Char("\\")]]),
            ("((C-;) 0x41 65) ; a comment", [[[Symbol("C-;")], 0x41, 65]]),
            ('"two\nlines"', ["two\nlines"]),
            ("(a (b", [[Symbol("a"), [Symbol("b")]]]),  # closed by the end, as libm17n does
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(parse(text, Path("t")), expected)

    def test_an_unbalanced_close_or_string_says_where(self):
        for text, message in [(")", "closes nothing"), ('("a', "line 1: a string is not closed")]:
            with self.subTest(text=text), self.assertRaisesRegex(MimError, message):
                parse(text, Path("t.mim"))

    def test_an_include_takes_the_other_files_sections(self):
        included = read_input_method(FIXTURES / "hi-included.mim", FIXTURES)
        self.assertEqual((included.language, included.name), ("hi", "included"))
        self.assertEqual(convert("hi-included").entries, convert("hi-simple").entries)


class Converting(unittest.TestCase):
    def test_keeps_the_rules_a_keymap_can_express(self):
        entries = convert("hi-simple").entries
        for keys, text in [("k", "क"), ("kh", "ख"), ("(", "("), (")", ")"), ('"', '"'),
                           ("ab", "अब"), ("X", "")]:
            with self.subTest(keys=keys):
                self.assertEqual(entries[keys], text)

    def test_says_why_it_drops_each_other_rule(self):
        conversion = convert("hi-simple")
        self.assertEqual([kind for kind, _ in conversion.dropped], [
            "AltGr chords", "keypad keys", "Ctrl chords", "unreachable rules",
            "surrounding-text actions", "rules shadowed by earlier ones"])
        self.assertEqual(conversion.dropped[2], ("Ctrl chords", '(C-;) "x"'))
        self.assertEqual(conversion.left_out(), "1 surrounding-text action, 1 keypad key, "
                         "1 AltGr chord, 1 Ctrl chord, 1 unreachable rule, "
                         "1 rule shadowed by an earlier one")

    def test_keys_without_a_rule_type_themselves(self):
        conversion = convert("hi-simple")
        # a key alone, and a sequence that only begins a rule (ks of ksh)
        for keys in ["a", "ks"]:
            with self.subTest(keys=keys):
                self.assertEqual(conversion.entries[keys], keys)
                self.assertIn(keys, conversion.passed_through)
        self.assertNotIn("k", conversion.passed_through)
        self.assertEqual(len([c for c in conversion.entries if len(c) == 1]), 94)

    def test_states_become_longer_key_sequences(self):
        conversion = convert("hi-states")
        kept = {k: v for k, v in conversion.entries.items() if k not in conversion.passed_through}
        # The starter map gives k and t back to the consonants' state; a sign there takes back
        # the virama the consonant typed.
        self.assertEqual(kept, {"k": "क्", "ka": "क", "ki": "कि", "t": "त्", "ta": "त", "ti": "ति"})
        # A consonant after a consonant is followed no deeper: it starts afresh.
        self.assertEqual(conversion.left_out(), "2 state changes")
        # The starter map never gives a back, so a alone types itself.
        self.assertIn("a", conversion.passed_through)


class Writing(unittest.TestCase):
    def test_the_keymap_names_its_source_and_licence_and_holds_the_entries(self):
        text = keymap_xml(convert("hi-simple"), "hi-simple", "Simple", "1.0")
        self.assertIn("from hi-simple.mim of Debian's m17n-db 1.0", text)
        self.assertIn("Copyright (C) 2026 The Kavolt Writer team - - for the tests", text)
        self.assertNotIn("--", text.split("<!--")[1].split("-->")[0])  # XML forbids it there
        root = ElementTree.fromstring(text.encode("utf-8"))
        self.assertEqual([root.findtext(f"Info/{n}") for n in ("Lang", "Layout", "Locale")],
                         ["Hindi", "Simple", "0439"])
        rows = {e.findtext("Input"): e.findtext("Output") or "" for e in root.iter("Entry")}
        self.assertEqual(rows["6B68"], "0916")
        self.assertEqual(rows["58"], "")

    def test_text_is_written_in_utf16_code_units(self):
        for text, expected in [("क", "0915"), ("a", "0061"), ("\U00011013", "D804DC13"), ("", "")]:
            with self.subTest(text=text):
                self.assertEqual(hex_output(text), expected)


if __name__ == "__main__":
    unittest.main()
