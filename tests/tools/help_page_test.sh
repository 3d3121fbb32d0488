#!/usr/bin/env bash
# The help page generator writes, for every keymap in a data folder, its heading, its keyboard
# picture and its table of keys; an entry it cannot read is left out, not fatal.
# usage: help_page_test.sh TOP
set -uo pipefail
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # NAME COMMAND...
  if "${@:2}"; then printf 'ok   %s\n' "$1"; else printf 'FAIL %s\n' "$1"; failures=$((failures + 1)); fi
}

python3 "$top/tools/help/make_help.py" "$top/Data" "$work/Help.html" || { echo "FAIL the generator ran"; exit 1; }
# language: the text "ka" types there
declare -A ka=([Hindi]=क [Marathi]=क [Bengali]=ক [Punjabi]=ਕ [Gujarati]=ક [Odia]=କ [Tamil]=க
  [Telugu]=క [Kannada]=ಕ [Malayalam]=ക)
for keymap in "$top"/Data/*.xml; do
  language=$(sed -n 's:.*<Lang>\(.*\)</Lang>.*:\1:p' "$keymap")
  layout=$(sed -n 's:.*<Layout>\(.*\)</Layout>.*:\1:p' "$keymap")
  picture=$(sed -n 's:.*<Display>\(.*\)</Display>.*:\1:p' "$keymap")
  name=$(basename "$keymap" .xml)
  check "$name: a heading" grep -q "<h3 id=\"$name\">$language: $layout</h3>" "$work/Help.html"
  check "$name: in the contents" grep -q "<a href=\"#$name\">$layout</a>" "$work/Help.html"
  check "$name: the picture" grep -q "<img src=\"Display/$picture\"" "$work/Help.html"
  if [[ $layout == ITRANS ]]; then
    check "$name: ka types ${ka[$language]}" grep -q "<kbd>ka</kbd><span>${ka[$language]}</span>" "$work/Help.html"
  fi
done
# A layout of one letter per key: its keys, and a blank key shown as typing nothing.
check "hi-inscript: k types ा" grep -q "<kbd>k</kbd><span>ा</span>" "$work/Help.html"
check "kn-inscript: X is blank" grep -q "<kbd>X</kbd><span>(nothing)</span>" "$work/Help.html"
check "the page says how to switch typing on and off" grep -q "Switching typing on and off" "$work/Help.html"
check "and lists the known limits" grep -q "Known limits" "$work/Help.html"

mkdir -p "$work/odd"
printf '%s\n' '<Keymap><Info><Lang>Odd</Lang><Layout>ITRANS</Layout></Info><Entries>' \
  '<Entry><Input>6B</Input><Output>091</Output></Entry>' \
  '<Entry><Input>6B61</Input><Output>0915</Output></Entry></Entries></Keymap>' >"$work/odd/odd.xml"
check "a broken entry is left out" python3 "$top/tools/help/make_help.py" "$work/odd" "$work/odd.html"
check "and the rest is shown" grep -q "<kbd>ka</kbd><span>क</span>" "$work/odd.html"
exit $((failures > 0))
