#!/usr/bin/env bash
# kavolt-type from the outside: arguments and standard input in, text and exit status out.
# usage: kavolt_type_test.sh KAVOLT_TYPE DATA_DIR SHIPPED_DATA_DIR
set -uo pipefail
tool=$1
data=$2
shipped=$3
keymap=$data/keymaps/example.xml
failures=0

# check NAME EXPECTED_STATUS EXPECTED_STDOUT STDERR_PATTERN STDIN -- ARGS...
check() {
  local name=$1 status=$2 stdout=$3 stderr_pattern=$4 stdin=$5
  shift 6
  local out err code
  err=$(mktemp)
  out=$(printf '%s' "$stdin" | "$tool" "$@" 2>"$err")
  code=$?
  if [[ $code != "$status" || "$out" != "$stdout" ]] ||
    { [[ -n $stderr_pattern ]] && ! grep -qE -- "$stderr_pattern" "$err"; }; then
    printf 'FAIL %s\n  args: %s\n  status %s (expected %s)\n  stdout: %q\n  expected: %q\n  stderr: %s\n' \
      "$name" "$*" "$code" "$status" "$out" "$stdout" "$(cat "$err")"
    failures=$((failures + 1))
  else
    printf 'ok   %s\n' "$name"
  fi
  rm -f "$err"
}

check "words as arguments" 0 "क्ष खअ" "" "" -- --keymap "$keymap" ksh kha
check "batch mode, a line each" 0 $'ख\nकस\n\nक स' "" $'kh\nksa\n\nk s\n' -- --keymap "$keymap"
check "key notation" 0 "कक" "" "" -- --keymap "$keymap" --keys 'k{Left}k'
# Without --keys a brace is just a key; unmapped, the engine swallows it.
check "a brace is a key" 0 "क" "^\\{\\{ -> $" "" -- --keymap "$keymap" --trace '{k'
check "trace to standard error" 0 "ख" "^h -> \{BKSP down\}\{BKSP up\}\{U\+0916\}$" "" -- \
  --keymap "$keymap" --trace kh
check "language and layout from the catalogue" 0 "क" "" "" -- \
  --data "$data/keymaps" --language Test --layout Example k
check "saved choice missing: the first keymap" 0 "ख" "" "" -- \
  --data "$data/keymaps" --settings "$data/none.xml" kh
check "a broken keymap" 3 "" "comment_in_entries.xml: entry 2 \(line 7\) is a comment" "" -- \
  --keymap "$data/keymaps/bad/comment_in_entries.xml" k
check "no such language" 3 "" "no usable keymap for language \"Nope\"" "" -- \
  --data "$data/keymaps" --language Nope --layout Example k
check "a character no key types" 2 "" "no key of a US keyboard types \"क\"" "" -- \
  --keymap "$keymap" 'कk'
check "unknown key name" 2 "" "unknown key name \"Entr\"" "" -- --keymap "$keymap" --keys '{Entr}'
check "unknown option" 2 "" "unknown option --bogus" "" -- --bogus
check "a line no key types costs only that line" 1 $'क\n\nख' "^line 2: no key of a US keyboard types" \
  $'k\n\u200d\nkh\n' -- --keymap "$keymap"
check "candidates want a count" 2 "" "--candidates wants a count from 1 to 100" "" -- --candidates 0
check "candidates want a model" 3 "" "has no casual-typing model" "k" -- --keymap "$keymap" --candidates 2

# With the shipped casual layouts and their models: the shape of the answers (their words are
# the model's tests).
casual() {  # NAME EXPECTED_STATUS STDOUT_PATTERN STDERR_PATTERN STDIN -- ARGS...
  local name=$1 status=$2 stdout_pattern=$3 stderr_pattern=$4 stdin=$5
  shift 6
  local out err code
  err=$(mktemp)
  out=$(printf '%s' "$stdin" | "$tool" --data "$shipped" "$@" 2>"$err")
  code=$?
  if [[ $code != "$status" ]] || ! grep -qzP -- "$stdout_pattern" <<<"$out" ||
    { [[ -n $stderr_pattern ]] && ! grep -qE -- "$stderr_pattern" "$err"; }; then
    printf 'FAIL %s\n  status %s (expected %s)\n  stdout: %q\n  stderr: %s\n' "$name" "$code" \
      "$status" "$out" "$(cat "$err")"
    failures=$((failures + 1))
  else
    printf 'ok   %s\n' "$name"
  fi
  rm -f "$err"
}
casual "the help lists the options" 0 "--candidates N.*\n(.*\n)*.*--list" "" "" -- --help
casual "a casual layout types words" 0 "^क्या हाल है\?\n$" "" "" -- --language Hindi --layout Casual \
  kya haal hai?
casual "each line is typed into an empty editor: its first word starts a sentence" 0 \
  "^इसमें कहा\nइसमें\n$" "" $'isme kaha\nisme\n' -- --language Hindi --layout Casual
casual "up to N candidates, best first, a line each" 0 "^भारत(\t[^\t\n]+){2}\nक्या(\t[^\t\n]+){2}\n$" "" \
  $'bharat\nkya\n' -- --language Hindi --layout Casual --candidates 3
casual "a word that cannot be ranked: an empty line, and the rest goes on" 1 "^भारत\n\nक्या\n$" \
  "^line 2: no candidates" $'bharat\nbha rat\nkya\n' -- --language Hindi --layout Casual --candidates 1
casual "the languages and layouts" 0 "Hindi\tITRANS\n(.*\n)*Hindi\tCasual\n" "" "" -- --list
casual "Odia's casual layout, its spelling borrowed" 0 "^ଭାରତର ଭାଷା\n$" "" "" -- --language Odia --layout Casual 'bharatara bhasha'
check "language without layout" 2 "" "--language and --layout go together" "" -- --language Test k

((failures == 0)) || { echo "$failures case(s) failed"; exit 1; }
