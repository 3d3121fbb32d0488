#!/usr/bin/env python3
"""The tools' keymap reader reads what the program reads: element names in any letter case, the
entries in file order, an entry the program refuses set aside with the reason, a file with no
<Info> or <Entries> refused; and every shipped keymap whole.

    python3 keymap_reader_test.py TOP
"""
import sys
import unittest
from pathlib import Path

TOP = Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else Path(__file__).parents[2]
sys.path.insert(0, str(TOP / "tools/keymapgen"))
from keymap_file import KeymapError, read_keymap  # noqa: E402

FIXTURES = TOP / "tests/data/keymaps"


class Reading(unittest.TestCase):
    def test_names_in_any_case_and_the_texts_the_program_allows(self):
        keymap = read_keymap(FIXTURES / "good/letter_case.xml")
        self.assertEqual((keymap.lang, keymap.layout, keymap.locale, keymap.display),
                         ("A & B", "<caps>", "044e", "a&b.jpg"))
        self.assertEqual(keymap.entries, [("k", "\u094d"), ("\0", "\u0915"), ("", "\u0905"),
                                          ("a", ""), ("k", "\u0916")])
        self.assertEqual(keymap.problems, [])

    def test_a_refused_entry_is_set_aside_and_the_rest_read(self):
        cases = {  # fixture: the entry the program names in its message
            "entry_without_input.xml": 1, "entry_without_output.xml": 2,
            "input_not_hex.xml": 1, "input_odd_length.xml": 1, "output_not_hex.xml": 1,
            "output_three_digits.xml": 1, "output_with_spaces.xml": 1,
        }
        for name, position in cases.items():
            with self.subTest(name):
                problems = read_keymap(FIXTURES / "bad" / name).problems
                self.assertEqual(len(problems), 1)
                self.assertTrue(problems[0].startswith(f"entry {position} "), problems[0])

    def test_no_info_or_no_entries_is_no_keymap(self):
        for name in ("no_info.xml", "no_entries.xml", "not_well_formed.xml"):
            with self.subTest(name), self.assertRaises(KeymapError):
                read_keymap(FIXTURES / "bad" / name)

    def test_every_shipped_keymap_reads_whole(self):
        for path in sorted((TOP / "Data").glob("*.xml")):
            with self.subTest(path.name):
                keymap = read_keymap(path)
                self.assertEqual(keymap.problems, [])
                self.assertTrue(keymap.lang and keymap.layout and keymap.locale)
                self.assertEqual(len(keymap.entries), path.read_text().count("<Input>"))


if __name__ == "__main__":
    unittest.main()
