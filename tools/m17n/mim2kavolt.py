#!/usr/bin/env python3
"""Converts the Indian-language input methods of Debian's m17n-db into Kavolt keymaps.

For each .mim file of the languages below it reports, per file, the rules a keymap cannot
express (state changes, conditions, text deleted or moved around the caret, candidate lists,
keys that are not printable ASCII such as keypad keys, AltGr or Ctrl chords) and writes what is
left as Data/<file>.xml, named after the .mim file. Whether what is left still types as the
input method does is for check_layouts.py to tell: only the layouts listed in LAYOUTS are
written, and check_layouts.py fails for one that does not agree with libm17n.

    python3 tools/m17n/mim2kavolt.py            # reports every file, writes Data/ and Licences/
    python3 tools/m17n/mim2kavolt.py --report   # reports only
"""
import argparse
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "keymapgen"))
import keymapgen  # noqa: E402
from mim import Char, InputMethod, MimError, Symbol, read_input_method, show  # noqa: E402

M17N_FOLDER = Path("/usr/share/m17n")
REPOSITORY = Path(__file__).resolve().parents[2]

# m17n's language code: the English name and the Windows language identifier the keymap asks
# the application to switch to. 1000 is Windows' own value for a language without an identifier.
LANGUAGES = {
    "as": ("Assamese", "044D"), "bn": ("Bengali", "0445"), "brx": ("Bodo", "1000"),
    "doi": ("Dogri", "1000"), "gu": ("Gujarati", "0447"), "hi": ("Hindi", "0439"),
    "kn": ("Kannada", "044B"), "kok": ("Konkani", "0457"), "ks": ("Kashmiri", "0460"),
    "mai": ("Maithili", "1000"), "ml": ("Malayalam", "044C"), "mni": ("Manipuri", "0458"),
    "mr": ("Marathi", "044E"), "ne": ("Nepali", "0461"), "or": ("Odia", "0448"),
    "pa": ("Punjabi", "0446"), "sa": ("Sanskrit", "044F"), "sat": ("Santali", "1000"),
    "sd": ("Sindhi", "0459"), "ta": ("Tamil", "0449"), "te": ("Telugu", "044A"),
    "ur": ("Urdu", "0420"),
}
# Files whose language differs by script: the identifier of that script's form.
LOCALE_BY_FILE = {"ks-inscript2-deva": "0860"}

# The layouts that ship: .mim file name -> the layout's name in the menus.
LAYOUTS = {
    "as-inscript": "InScript", "as-inscript2": "InScript2", "as-phonetic": "Phonetic",
    "bn-inscript": "InScript", "bn-inscript2": "InScript2", "bn-probhat": "Probhat",
    "bn-unijoy": "Unijoy",
    "brx-inscript2-deva": "InScript2",
    "doi-inscript2-deva": "InScript2",
    "gu-inscript": "InScript", "gu-inscript2": "InScript2", "gu-phonetic": "Phonetic",
    "hi-inscript": "InScript", "hi-inscript2": "InScript2", "hi-phonetic": "Phonetic",
    "hi-remington": "Remington",
    "kn-inscript": "InScript", "kn-inscript2": "InScript2",
    "kok-inscript2-deva": "InScript2",
    "ks-inscript": "InScript", "ks-inscript2-deva": "InScript2 Devanagari", "ks-kbd": "KBD",
    "mai-inscript": "InScript", "mai-inscript2": "InScript2",
    "ml-inscript": "InScript", "ml-inscript2": "InScript2",
    "ml-enhanced-inscript": "Enhanced InScript", "ml-remington": "Remington",
    "mni-inscript2-beng": "InScript2 Bengali", "mni-inscript2-mtei": "InScript2 Meetei Mayek",
    "mr-inscript": "InScript", "mr-inscript2": "InScript2", "mr-phonetic": "Phonetic",
    "mr-remington": "Remington", "mr-typewriter": "Typewriter",
    "ne-inscript2-deva": "InScript2", "ne-rom": "Romanized", "ne-trad": "Traditional",
    "ne-trad-ttf": "Traditional TTF",
    "or-inscript": "InScript", "or-inscript2": "InScript2", "or-phonetic": "Phonetic",
    "pa-inscript": "InScript", "pa-inscript2-guru": "InScript2", "pa-phonetic": "Phonetic",
    "pa-anmollipi": "AnmolLipi", "pa-jhelum": "Jhelum",
    "sa-inscript2": "InScript2", "sa-iast": "IAST",
    "sat-inscript2-deva": "InScript2 Devanagari", "sat-inscript2-olck": "InScript2 Ol Chiki",
    "sd-inscript": "InScript", "sd-inscript2-deva": "InScript2",
    "ta-inscript": "InScript", "ta-inscript2": "InScript2", "ta-phonetic": "Phonetic",
    "ta-tamil99": "Tamil99", "ta-remington": "Remington", "ta-typewriter": "Typewriter",
    "ta-vutam": "Vutam",
    "te-inscript": "InScript", "te-inscript2": "InScript2", "te-sarala": "Sarala",
    "te-pothana": "Pothana",
    "ur-phonetic": "Phonetic",
}

# The kinds of key a keymap cannot name, by how the input method writes them.
KEY_KINDS = [("KP_", "keypad keys"), ("G-", "AltGr chords"), ("A-", "Alt chords"),
             ("M-", "Alt chords"), ("C-", "Ctrl chords"), ("S-", "Shift chords")]

# Key names that stand for a printable character.
KEY_NAMES = {"space": " "}


def printable(text: str) -> bool:
    return all(" " <= c <= "~" for c in text)


def key_kind(keys) -> str | None:
    """None when every key of an m17n key sequence is printable ASCII; otherwise the kind of
    the first key that is not (a keypad key, an AltGr or Ctrl chord, Backspace, ...)."""
    if isinstance(keys, str):
        return None if keys and printable(keys) else "other keys"
    if not isinstance(keys, list) or not keys:
        return "other keys"
    for key in keys:
        if isinstance(key, (Char, int)):
            c = key.value if isinstance(key, Char) else chr(key)
            if not printable(c):
                return "other keys"
        elif not (isinstance(key, Symbol) and (
                (len(key.name) == 1 and printable(key.name)) or key.name in KEY_NAMES)):
            name = key.name if isinstance(key, Symbol) else ""
            return next((kind for prefix, kind in KEY_KINDS if name.startswith(prefix)),
                        "other keys")
    return None


def key_text(keys) -> str:
    """The characters typed for a key sequence of printable ASCII keys."""
    if isinstance(keys, str):
        return keys
    typed = []
    for key in keys:
        if isinstance(key, Char):
            typed.append(key.value)
        elif isinstance(key, int):
            typed.append(chr(key))
        else:
            typed.append(KEY_NAMES.get(key.name, key.name))
    return "".join(typed)


def inserted_text(actions: list) -> str | None:
    """The text a rule's actions insert, or None when one of them does something else."""
    text = []
    for action in actions:
        if isinstance(action, str):
            text.append(action)
        elif isinstance(action, Char):
            text.append(action.value)
        elif isinstance(action, int):
            text.append(chr(action))
        else:
            return None
    return "".join(text)


# What an action other than inserting text does, by its command, in the words of the report.
ACTION_KINDS = {"shift": "state changes", "cond": "conditions",
                "delete": "surrounding-text actions",
                "move": "surrounding-text actions", "mark": "surrounding-text actions",
                "set": "variables", "add": "variables", "sub": "variables", "mul": "variables",
                "div": "variables", "pushback": "keys pushed back", "select": "candidate lists",
                "show": "candidate lists", "hide": "candidate lists", "undo": "undo"}


def action_kind(action) -> str:
    if isinstance(action, list) and action and isinstance(action[0], Symbol):
        return ACTION_KINDS.get(action[0].name, "commands")
    if isinstance(action, list):
        return "candidate lists"
    if isinstance(action, Symbol):
        return "macros"
    return "commands"


# How many states deep a key sequence is followed: the sequences of an input method that
# shifts from state to state on every key would not end.
MAX_STATE_DEPTH = 2


# What a keymap lacks, by kind, in the order the report counts them: the kind's name for many
# and for one.
KINDS = {
    "other states": "other state",
    "rules of a map that changes state": "rule of a map that changes state",
    "state changes": "state change", "conditions": "condition",
    "surrounding-text actions": "surrounding-text action", "variables": "variable",
    "keys pushed back": "key pushed back", "candidate lists": "candidate list",
    "macros": "macro", "undo": "undo", "commands": "command", "keypad keys": "keypad key",
    "AltGr chords": "AltGr chord", "Alt chords": "Alt chord", "Ctrl chords": "Ctrl chord",
    "Shift chords": "Shift chord", "other keys": "other key",
    "the space bar alone": "the space bar alone", "unreachable rules": "unreachable rule",
    "rules shadowed by earlier ones": "rule shadowed by an earlier one",
}
KIND_ORDER = list(KINDS)


class Conversion:
    """What an input method's rules become: the keymap entries and what could not be kept."""

    def __init__(self, im: InputMethod):
        self.im = im
        self.entries: dict[str, str] = {}  # typed keys -> text, first rule wins
        # (kind, what) for each rule or state that was not kept; kind is one of KINDS
        self.dropped: list[tuple[str, str]] = []
        self.passed_through: list[str] = []  # key sequences added to type themselves
        self.convert()

    def convert(self):
        self.states = dict(self.im.states.items()) or {
            # Without a state section the input method has one state over all its maps.
            "init": [(name, []) for name in self.im.maps]}
        self.init = next(iter(self.states))
        self.path = [self.init]  # the states entered on the way to the one being walked
        self.reached = {self.init}
        self.walk(self.init, "", "")
        for state, branches in self.states.items():
            if state not in self.reached:
                count = sum(len(self.im.maps.get(name, [])) for name, _ in branches if name)
                self.dropped.append(("other states", f"{state}, {count} rules"))
        self.pass_through()

    def next_state(self, actions) -> str | None | bool:
        """Where a branch goes after one of its rules: a state's name, None for the initial
        state (where the input method returns by itself), False when it does more than that."""
        if not actions:
            return None
        if len(actions) == 1 and isinstance(actions[0], list) and len(actions[0]) == 2 \
                and actions[0][0] == Symbol("shift") and isinstance(actions[0][1], Symbol):
            target = actions[0][1].name
            return None if target == self.init else target
        return False

    def walk(self, state: str, keys_before: str, text_before: str,
             starters: set[str] | None = None):
        """The rules of state, reached by typing keys_before, which left text_before being
        composed: each becomes an entry for the keys typed since the initial state; with
        starters, only the rules whose keys begin with one of them (the keys a map gave back
        to get here). A state that another rule enters is followed, so its rules extend the keys
        that led there."""
        for name, actions in self.states[state]:
            following = self.next_state(actions)
            if name is None:
                # The keys no map of the state names: back to the initial state, which takes
                # the key afresh, as the engine does after a key that extends nothing.
                if following is not None:
                    self.dropped.append(("state changes", f"{state}: nil {show(actions)}"))
                continue
            if name not in self.im.maps:
                self.dropped.append(("state changes", f"{state}: branch {name}"))
                continue
            pushed_to = self.pushed_back_to(name, actions)
            if pushed_to is not None:
                # A map that only recognises the keys that start something, gives them back
                # and moves on: its rules are the next state's.
                if pushed_to not in self.path and len(self.path) <= MAX_STATE_DEPTH:
                    given_back = {key_text(keys) for keys, _ in self.im.maps[name]
                                  if key_kind(keys) is None}
                    self.enter(pushed_to, keys_before, text_before, given_back)
                continue
            if following is False:
                for keys, rule_actions in self.im.maps[name]:
                    self.dropped.append(("rules of a map that changes state",
                                         f"{self.where(keys, rule_actions)}, then "
                                         f"{' '.join(show(a) for a in actions)}"))
                continue
            if following is None and state != self.init and not actions:
                # A state other than the initial one stays where it is after a rule that does
                # not move it: it goes on composing.
                following = state
            if following is not None and (
                    following not in self.states or len(self.path) > MAX_STATE_DEPTH
                    or (following in self.path and following != state)):
                # Too deep to follow: the map's keys start afresh from the initial state, as
                # if the sequence had ended before them.
                self.dropped.append(("state changes", f"after {keys_before!r}: {state}, map "
                                                      f"{name}, to {following}"))
                continue
            for keys, rule_actions in self.im.maps[name]:
                if starters is not None and (key_kind(keys) is not None or not any(
                        key_text(keys).startswith(start) for start in starters)):
                    continue  # the map that gave keys back never gives this one
                made = self.rule(keys, rule_actions, keys_before, text_before)
                if made is not None and following is not None:
                    self.enter(following, *made)

    def enter(self, state: str, keys_before: str, text_before: str,
              starters: set[str] | None = None):
        """Walks state one step further along the path."""
        self.reached.add(state)
        self.path.append(state)
        self.walk(state, keys_before, text_before, starters)
        self.path.pop()

    def pushed_back_to(self, name: str, actions) -> str | None:
        """The state a branch enters after giving every key of its map back, or None when it
        does something else."""
        if len(actions) != 2 or actions[0] != [Symbol("pushback"), 1]:
            return None
        following = self.next_state(actions[1:])
        if not following or any(rule_actions for _, rule_actions in self.im.maps[name]):
            return None
        return following

    @staticmethod
    def where(keys, actions) -> str:
        return f"{show(keys)} {' '.join(show(a) for a in actions)}"

    def rule(self, keys, actions, keys_before="", text_before=""):
        """Adds the entry for a rule reached by keys_before; returns its (keys, text), or None
        when it cannot be expressed (and says why)."""
        where = self.where(keys, actions)
        if keys_before:
            where = f"after {keys_before!r}: {where}"
        kind = key_kind(keys)
        if kind is not None:
            self.dropped.append((kind, where))
            return None
        # Deleting the character before the caret, first thing in a rule that follows others,
        # takes back the last character those rules typed.
        if text_before and actions and actions[0] == [Symbol("delete"), Symbol("@-")]:
            text_before, actions = text_before[:-1], actions[1:]
        text = inserted_text(actions)
        if text is None:
            others = [action_kind(a) for a in actions if not isinstance(a, (str, Char, int))]
            self.dropped.append((min(others, key=KIND_ORDER.index), where))
            return None
        typed = keys_before + key_text(keys)
        text = text_before + text
        if typed == " ":
            self.dropped.append(("the space bar alone", where))
        elif isinstance(keys, str) and " " in keys:
            # libm17n reads a space in a key string as a key the space bar never sends.
            self.dropped.append(("unreachable rules", where))
        elif typed in self.entries:
            if self.entries[typed] != text:
                self.dropped.append(("rules shadowed by earlier ones", where))
            else:
                return typed, text
        else:
            self.entries[typed] = text
            return typed, text
        return None

    def left_out(self) -> str:
        """What the keymap lacks of the input method, counted by kind: '15 keypad keys, ...'."""
        counts = {kind: sum(1 for k, _ in self.dropped if k == kind) for kind in KINDS}
        return ", ".join(f"{count} {kind if count > 1 else KINDS[kind]}"
                         for kind, count in counts.items() if count)

    def pass_through(self):
        # The input method passes on a key it has no rule for; the engine withholds every
        # printable key while it transliterates, so such a key must type itself.
        for code in range(0x21, 0x7F):
            c = chr(code)
            if c not in self.entries:
                self.entries[c] = c
                self.passed_through.append(c)
        # Likewise a sequence that only begins rules: when the next key ends none of them,
        # libm17n types the sequence's keys as they are, not the rules of its parts.
        for keys in list(self.entries):
            for end in range(2, len(keys)):
                prefix = keys[:end]
                if prefix not in self.entries:
                    self.entries[prefix] = prefix
                    self.passed_through.append(prefix)


def copyright_lines(path: Path) -> list[str]:
    lines = []
    for line in path.read_text(encoding="utf-8").splitlines():
        if not line.startswith(";"):
            if line.strip():
                break
            continue
        text = line.lstrip(";").strip()
        if "copyright" in text.lower():
            lines.append(text)
    return lines


def xml_comment_text(text: str) -> str:
    # An XML comment may not hold "--".
    while "--" in text:
        text = text.replace("--", "- -")
    return text


def keymap_xml(conversion: Conversion, stem: str, layout: str, package_version: str) -> str:
    im = conversion.im
    language, locale = LANGUAGES[im.language]
    locale = LOCALE_BY_FILE.get(stem, locale)
    notice = [f"Converted by tools/m17n/mim2kavolt.py from {stem}.mim of Debian's m17n-db "
              f"{package_version}:", "edit the converter, not this file."]
    notice += copyright_lines(im.path)
    notice += ["Licensed under the GNU Lesser General Public License, version 2.1 or later;",
               "see Licences/m17n-db.txt and Licences/LGPL-2.1.txt."]
    return keymapgen.keymap_xml([xml_comment_text(line) for line in notice], language, layout,
                                locale, f"{stem}.jpg", conversion.entries)


def package_version() -> str:
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", "m17n-db"], check=True,
                              capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "(version unknown)"


def candidates(folder: Path) -> list[Path]:
    return sorted(p for p in folder.glob("*.mim") if p.stem.split("-")[0] in LANGUAGES)


def report(stem: str, conversion: Conversion | None, problem: str | None) -> str:
    shipped = "converted" if stem in LAYOUTS else "not converted"
    if problem:
        return f"{stem}: not converted: {problem}\n"
    lines = [f"{stem}: {shipped}: {len(conversion.entries) - len(conversion.passed_through)} "
             f"rules kept; left out: {conversion.left_out() or 'nothing'}"]
    lines += [f"  {kind}: {what}" for kind, what in conversion.dropped]
    if conversion.passed_through:
        passed = ' '.join(conversion.passed_through)
        lines.append(f"  keys with no rule, typing themselves: {passed}")
    return "\n".join(lines) + "\n"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--m17n", type=Path, default=M17N_FOLDER, help="the .mim folder")
    parser.add_argument("--data", type=Path, default=REPOSITORY / "Data")
    parser.add_argument("--licences", type=Path, default=REPOSITORY / "Licences",
                        help="where m17n-db's licence notice goes")
    parser.add_argument("--report", action="store_true", help="report only, write nothing")
    args = parser.parse_args()
    files = candidates(args.m17n)
    if not files:
        print(f"no input methods in {args.m17n}: install Debian's m17n-db", file=sys.stderr)
        return 1
    missing = sorted(set(LAYOUTS) - {p.stem for p in files})
    if missing:
        print(f"{args.m17n} lacks {', '.join(missing)}", file=sys.stderr)
        return 1
    version = package_version()
    for path in files:
        try:
            conversion = Conversion(read_input_method(path, args.m17n))
        except (MimError, UnicodeDecodeError, AttributeError, IndexError) as error:
            sys.stdout.write(report(path.stem, None, str(error)))
            continue
        sys.stdout.write(report(path.stem, conversion, None))
        if not args.report and path.stem in LAYOUTS:
            (args.data / f"{path.stem}.xml").write_text(
                keymap_xml(conversion, path.stem, LAYOUTS[path.stem], version), encoding="utf-8")
    if not args.report:
        licences = args.licences
        licences.mkdir(exist_ok=True)
        (licences / "m17n-db.txt").write_text(
            (args.m17n.parent / "doc/m17n-db/copyright").read_text(encoding="utf-8"),
            encoding="utf-8")
        (licences / "LGPL-2.1.txt").write_text(
            Path("/usr/share/common-licenses/LGPL-2.1").read_text(encoding="utf-8"),
            encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
