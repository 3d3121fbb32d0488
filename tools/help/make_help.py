#!/usr/bin/env python3
"""Writes Help.html, the help page shipped beside the program: switching typing on and off,
choosing a language and layout, the known limits, and for each keymap in the data folder its
table of keys (read from the keymap file itself) and its keyboard picture.

    python3 tools/help/make_help.py DATA_FOLDER OUTPUT_FILE
"""
import html
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "keymapgen"))
from keymap_file import read_keymap  # noqa: E402  (found through the path above)

# The table's rows: a heading and the key sequences it shows, where the keymap has them.
ROWS = [
    ("Vowels", "a A i I u U RRi RRI LLi LLI e E ai o O au .e .o"),
    ("Vowel signs, after k", "ka kA ki kI ku kU kRRi kRRI ke kE kai ko kO kau k.e k.o"),
    ("Consonants (a consonant alone carries a virama: k types the consonant and its virama)",
     "ka kha ga gha ~Na cha Cha ja jha ~na Ta Tha Da Dha Na ta tha da dha na pa pha ba bha ma "
     "ya ra la va sha Sha sa ha La zha xa GYa"),
    ("Letters with a nukta", "qa Ka Ga za fa .Da .Dha Ya Ra n2a"),
    ("Signs", "kaM ka.N kaH .a OM k.h"),
    ("Digits and full stops", "0 1 2 3 4 5 6 7 8 9 . .. | ||"),
]


def entries_of(keymap: Path):
    """(language, layout, picture, {typed: text}) of a keymap file; an entry the program would
    refuse is left out (the program reports it when it loads the file)."""
    read = read_keymap(keymap)
    return read.lang, read.layout, read.display, dict(read.entries)


# A layout converted from another input method types a letter per key: its table is the
# keyboard's keys, unshifted and with Shift.
KEY_ROWS = [("Keys", "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./"),
            ("Keys with Shift", '~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:"ZXCVBNM<>?')]

# The program's menu order: by language, then these layouts first, then the others by name.
WELL_KNOWN_LAYOUTS = ["ITRANS", "InScript", "Phonetic", "Tamil99", "Probhat", "InScript2"]


def menu_order(entry):
    path, (language, layout, _, _) = entry
    rank = WELL_KNOWN_LAYOUTS.index(layout) if layout in WELL_KNOWN_LAYOUTS else \
        len(WELL_KNOWN_LAYOUTS)
    return language.lower(), rank, layout.lower(), path.name.lower()


def cell(keys: str, text: str) -> str:
    shown = text if text else "(nothing)"
    return f"<td><kbd>{html.escape(keys)}</kbd><span>{html.escape(shown)}</span></td>"


def layout_section(keymap: Path, entries) -> str:
    language, layout, picture, table = entries
    parts = [f'<h3 id="{html.escape(keymap.stem)}">{html.escape(language)}: '
             f"{html.escape(layout)}</h3>"]
    if picture:
        parts.append(f'<p><img src="Display/{html.escape(picture)}" '
                     f'alt="The {html.escape(language)} {html.escape(layout)} keyboard"></p>')
    if layout == "ITRANS":
        rows = [(heading, sequences.split()) for heading, sequences in ROWS]
    else:
        rows = [(heading, list(keys)) for heading, keys in KEY_ROWS]
    for heading, sequences in rows:
        cells = [cell(keys, table[keys]) for keys in sequences
                 if keys in table and table[keys] != keys]
        if cells:
            parts.append(f"<h4>{html.escape(heading)}</h4><table><tr>{''.join(cells)}</tr></table>")
    longer = sum(1 for keys in table if len(keys) > 1)
    if layout != "ITRANS" and longer:
        parts.append(f"<p>And {longer} sequences of two or more keys, as the layout defines "
                     "them.</p>")
    return "\n".join(parts)


def contents(keymaps) -> str:
    languages: dict[str, list[str]] = {}
    for path, (language, layout, _, _) in keymaps:
        languages.setdefault(language, []).append(
            f'<a href="#{html.escape(path.stem)}">{html.escape(layout)}</a>')
    items = [f"<li>{html.escape(language)}: {', '.join(links)}</li>"
             for language, links in languages.items()]
    return f"<ul>{''.join(items)}</ul>"


PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Kavolt Writer help</title>
<style>
body {{ font-family: "Segoe UI", "Noto Sans", sans-serif; max-width: 60em; margin: 2em auto; }}
table {{ border-collapse: collapse; }}
td {{ border: 1px solid #ccc; padding: 0.2em 0.5em; text-align: center; }}
td kbd {{ display: block; font-size: 0.85em; color: #444; }}
td span {{ font-size: 1.5em; }}
img {{ max-width: 100%; }}
</style>
</head>
<body>
<h1>Kavolt Writer</h1>
<p>Kavolt Writer types Indian scripts in any application: you type the Latin letters of a word
as it sounds (ITRANS: <kbd>namaste</kbd>, <kbd>bhArata</kbd>) and it types the word in the script
of the language you chose. It also offers the keyboard layouts people of these languages learn:
InScript, the phonetic layouts, Tamil99, Probhat, Remington and others, where each key types a
letter of the script.</p>

<h2>Switching typing on and off</h2>
<p>While the <b>Scroll Lock</b> light is on, what you type is typed in the chosen script; while
it is off, your keys reach applications as they are. Press Scroll Lock, press
<kbd>Ctrl</kbd>+<kbd>Alt</kbd>+<kbd>Shift</kbd>+<kbd>K</kbd> (a laptop may have no Scroll Lock
key), click the pen in the notification area, or choose <b>Toggle (Scoll Lock)</b> in its menu.
The pen shows whether typing is on.</p>
<p>Each program keeps its own state and layout: when you come back to a program, typing is on or
off as you left it there, with the layout you used there. <b>Always off in</b> in the pen's menu
keeps typing off in the program you were in, whatever the light says.</p>
<p><b>Settings</b> in the pen's menu opens the Settings window: the hot key (written as
<code>Ctrl+Alt+Shift+K</code>; leave it empty for none), whether Kavolt Writer starts when you
sign in, remembering each program's state and layout, staying off while a full-screen program is
in front, the programs typing is always off in (select one and press <b>Remove</b>), the
candidate window and learning words of the Casual layouts, <b>Forget learned words</b>, and the
language and layout it starts with. <b>OK</b> applies them all; when one cannot be used (a hot
key it cannot read), the window says why and stays open, with nothing changed.</p>
<p>Your preferences are kept in <code>%APPDATA%\\Kavolt Writer\\Preferences.xml</code>:
<code>HotKey</code> (such as <code>Ctrl+Alt+Shift+K</code>, or <code>None</code>),
<code>RememberPerApplication</code> and <code>OffInFullScreen</code> (stay off while a
full-screen program such as a game or a presentation is in front), <code>LearnWords</code>,
each <code>Yes</code> or <code>No</code>, and the programs of <code>AlwaysOff</code>.</p>

<h2>Choosing a language and a layout</h2>
<p>Right-click the pen. <b>Language</b> lists the languages: choosing one starts typing in it,
with its first layout. <b>Layout</b> lists the layouts of that language: choose another one
there. <b>Save as Default</b> keeps the language and layout in use for the next start.
<b>Display Keyboard</b> shows or hides a picture of the layout's keyboard. Typing goes on in the
window you were in when you opened the menu.</p>

<h2>Typing as you text: the Casual layouts</h2>
<p>With the <b>Casual</b> layout of a language, type words the way you would write them in a
message: <kbd>kya haal hai</kbd>, <kbd>bharat</kbd>, <kbd>acchha</kbd>. While you type a word,
its most likely spelling in the script appears in the text, and a small window beside it lists
up to five candidates, numbered, with the letters you typed last.</p>
<ul>
<li><kbd>1</kbd> to <kbd>5</kbd> take that candidate (the digit is not typed). A digit typed
when no word is open is typed as a digit.</li>
<li><kbd>Space</kbd>, <kbd>Enter</kbd>, <kbd>Tab</kbd> and punctuation keep the word as it is
shown, and then do what they always do.</li>
<li><kbd>Up</kbd> and <kbd>Down</kbd> move among the candidates; the text shows the one you are
on.</li>
<li><kbd>Esc</kbd> puts back the Latin letters you typed and closes the window.</li>
<li><kbd>Backspace</kbd> takes back the last letter and ranks the word again.</li>
<li>A click on a candidate takes it. Any other key, a click elsewhere or another window in
front closes the window and leaves the text as it is.</li>
</ul>
<p><b>Words it learns.</b> When you take a candidate that was not the first, it comes first the
next time you type the same letters. The learned words are kept in your own profile
(<code>%APPDATA%\\Kavolt Writer\\Learned words.txt</code>) and hold nothing but the words you took.
<b>Forget learned words</b> in the pen's menu forgets them all; <b>Learn words</b> switches
learning off and on.</p>

<h2>Layouts</h2>
<p>Each key or key sequence below types the text under it. A longer sequence replaces a
shorter one as you type: in ITRANS, <kbd>k</kbd> then <kbd>h</kbd> gives kha. Every other
printable key types itself, except the few that a layout leaves blank.
A click, an arrow key, Home, End or Escape ends a word, so that the next key starts afresh.</p>
{layouts}

<h2>Known limits</h2>
<ul>
<li>Kavolt Writer cannot type into a window of a program that runs as administrator while Kavolt
Writer does not: Windows keeps such a window from other programs' keystrokes. Start Kavolt Writer
as administrator too, or type there with Scroll Lock off.</li>
<li>In some browsers, when you type a word just in front of text that starts with a vowel sign or
another combining sign, correcting the word as you type (<kbd>k</kbd> then <kbd>h</kbd>) can
take that sign with it. Type a space first, or move the cursor away and back.</li>
</ul>
</body>
</html>
"""


def main():
    data, output = Path(sys.argv[1]), Path(sys.argv[2])
    keymaps = sorted(((path, entries_of(path)) for path in data.glob("*.xml")), key=menu_order)
    sections = [contents(keymaps)] + [layout_section(path, entries) for path, entries in keymaps]
    output.write_text(PAGE.format(layouts="\n".join(sections)), encoding="utf-8")


if __name__ == "__main__":
    main()
