#!/usr/bin/env python3
"""Types the same key sequences through each keymap converted from m17n-db, with kavolt-type,
and through the m17n input method it came from, with libm17n (m17n-type), and counts the
sequences that give the same text: every key alone, every key sequence the keymap's rules
name, and seeded random sequences over the keys those rules use. A layout agrees when at
least 99.5% of its sequences do.

    python3 tools/m17n/check_layouts.py --kavolt-type PATH --m17n-type PATH [--table]
        [--differences N] [LAYOUT...]

Prints one line per layout and, with --table, the table of docs/m17n-layouts.md. Exit status 1
when a layout disagrees, or when that table is not what the check found.
"""
import argparse
import random
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from mim import read_input_method  # noqa: E402
from mim2kavolt import (LANGUAGES, LAYOUTS, M17N_FOLDER, REPOSITORY, Conversion,  # noqa: E402
                        candidates, key_kind, key_text, keymap_xml)

THRESHOLD = 99.5
RANDOM_SEQUENCES = 400
TABLE_START = "<!-- m17n layouts: written by tools/m17n/check_layouts.py --table -->"
TABLE_END = "<!-- end of m17n layouts -->"


def rule_keys(im) -> list[str]:
    """The key sequences the input method's rules name, in every map and state, where every
    key is printable ASCII: those a keymap could be asked to type."""
    keys = []
    for rules in im.maps.values():
        for sequence, _ in rules:
            if key_kind(sequence) is None and key_text(sequence) not in keys:
                keys.append(key_text(sequence))
    return keys


def sequences(stem: str, im) -> list[str]:
    every_key = [chr(c) for c in range(0x20, 0x7F)]
    rules = rule_keys(im)
    keys = sorted({c for rule in rules for c in rule})
    generator = random.Random(f"kavolt {stem}")
    randoms = ["".join(generator.choice(keys) for _ in range(generator.randint(2, 12)))
               for _ in range(RANDOM_SEQUENCES)]
    return every_key + [rule for rule in rules if len(rule) > 1] + randoms


def run(command: list[str], lines: list[str]) -> list[str]:
    done = subprocess.run(command, input="\n".join(lines) + "\n", capture_output=True,
                          text=True, encoding="utf-8", check=False)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({done.returncode}): {done.stderr}")
    out = done.stdout.split("\n")
    if out and out[-1] == "":
        out.pop()
    if len(out) != len(lines):
        raise RuntimeError(f"{' '.join(command)} printed {len(out)} lines for {len(lines)}")
    return out


def check(stem: str, args,
          keymap: Path | None = None) -> tuple[int, int, list[tuple[str, str, str]]]:
    """Types the sequences through Data/STEM.xml, or keymap, and through libm17n: how many give
    the same text, of how many, and the (keys, Kavolt's, libm17n's) of the others."""
    keymap = keymap or REPOSITORY / "Data" / f"{stem}.xml"
    im = read_input_method(args.m17n / f"{stem}.mim", args.m17n)
    typed = sequences(stem, im)
    ours = run([str(args.kavolt_type), "--keymap", str(keymap)], typed)
    theirs = run([str(args.m17n_type), im.language, im.name], typed)
    differences = [(k, o, t) for k, o, t in zip(typed, ours, theirs) if o != t]
    return len(typed) - len(differences), len(typed), differences


def table(results: dict[str, tuple[int, int]], m17n: Path) -> str:
    """The table of docs/m17n-layouts.md: every input method of these languages in m17n-db,
    whether it was converted, what its keymap leaves out or why there is none, and how often it
    agrees."""
    rows = ["| Input method | Language | Layout | What the keymap leaves out, or why there is none "
            "| Sequences typed as libm17n types them |",
            "|---|---|---|---|---|"]
    for path in sorted(candidates(m17n),
                       key=lambda p: (LANGUAGES[p.stem.split("-")[0]][0], p.stem)):
        stem = path.stem
        language = LANGUAGES[stem.split("-")[0]][0]
        left_out = Conversion(read_input_method(path, m17n)).left_out() or "nothing"
        if stem in LAYOUTS:
            same, total = results[stem]
            rows.append(f"| `{stem}` | {language} | {LAYOUTS[stem]} | {left_out} "
                        f"| {100 * same / total:.1f}% ({same} of {total}) |")
        else:
            same, total = results[stem]
            rows.append(f"| `{stem}` | {language} | not converted | {left_out}; what is left "
                        f"types differently | {100 * same / total:.1f}% ({same} of {total}) |")
    return "\n".join(rows)


def check_unshipped(args, results: dict[str, tuple[int, int]]):
    """What the input methods that do not ship would give, converted as far as they can be:
    the table says how far each is from typing as libm17n does."""
    with tempfile.TemporaryDirectory() as folder:
        for path in candidates(args.m17n):
            if path.stem in LAYOUTS:
                continue
            keymap = Path(folder) / f"{path.stem}.xml"
            conversion = Conversion(read_input_method(path, args.m17n))
            keymap.write_text(keymap_xml(conversion, path.stem, path.stem, "(not shipped)"),
                              encoding="utf-8")
            same, total, _ = check(path.stem, args, keymap)
            results[path.stem] = (same, total)
            print(f"{path.stem}: not shipped: {same} of {total} sequences the same "
                  f"({100 * same / total:.1f}%)")


def table_current(text: str) -> bool:
    page = (REPOSITORY / "docs" / "m17n-layouts.md").read_text(encoding="utf-8")
    start, end = page.find(TABLE_START), page.find(TABLE_END)
    return start >= 0 and end > start and \
        page[start + len(TABLE_START):end].strip() == text.strip()


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kavolt-type", type=Path, required=True)
    parser.add_argument("--m17n-type", type=Path, required=True)
    parser.add_argument("--m17n", type=Path, default=M17N_FOLDER, help="the .mim folder")
    parser.add_argument("--table", action="store_true",
                        help="print the table of docs/m17n-layouts.md")
    parser.add_argument("--differences", type=int, default=5,
                        help="how many differing sequences to show per layout")
    parser.add_argument("layouts", nargs="*", help="file names without .xml (default: all)")
    args = parser.parse_args()
    stems = args.layouts or sorted(LAYOUTS)
    results, failed = {}, []
    for stem in stems:
        same, total, differences = check(stem, args)
        results[stem] = (same, total)
        share = 100 * same / total
        verdict = "agrees" if share >= THRESHOLD else "DISAGREES"
        print(f"{stem}: {same} of {total} sequences the same ({share:.1f}%): {verdict}")
        for keys, ours, theirs in differences[:args.differences]:
            print(f"    keys {keys!r}: Kavolt {ours!r}, libm17n {theirs!r}")
        if share < THRESHOLD:
            failed.append(stem)
    lowest = min(stems, key=lambda stem: results[stem][0] / results[stem][1])
    print(f"{len(stems)} layouts checked; the lowest, {lowest}, gives the same text for "
          f"{100 * results[lowest][0] / results[lowest][1]:.1f}% of its sequences")
    if not args.layouts:
        check_unshipped(args, results)
    text = table(results, args.m17n) if not args.layouts else ""
    if args.table:
        print(text)
    if failed:
        print(f"below {THRESHOLD}%: {', '.join(failed)}", file=sys.stderr)
        return 1
    if not args.layouts and not table_current(text):
        print("docs/m17n-layouts.md's table of m17n layouts is not what the check found: run "
              "with --table and put the table between its markers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
