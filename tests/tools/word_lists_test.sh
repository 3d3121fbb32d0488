#!/usr/bin/env bash
# Every letter of the ITRANS table, every word of every list and every sentence (words with
# punctuation, quotes, brackets, digits and full stops), typed through kavolt-type (batch mode)
# with its language's keymap, gives exactly the expected text (the second column; the letter
# tables carry the reference's answer and the reason for a difference after it).
# usage: word_lists_test.sh KAVOLT_TYPE TOP
set -uo pipefail
tool=$1
top=$2
failures=0
for list in "$top"/tests/data/{letters,words,sentences}/*.tsv; do
  language=$(basename "$list" .tsv)
  kind=$(basename "$(dirname "$list")")
  typed=$(cut -f1 "$list" | "$tool" --keymap "$top/Data/$language.xml")
  wrong=$(paste "$list" <(printf '%s\n' "$typed") | awk -F'\t' '$2 != $NF')
  total=$(wc -l <"$list")
  if [[ -n $wrong ]]; then
    failures=$((failures + 1))
    printf 'FAIL %s: %d of %d %s differ (ITRANS, expected, got):\n' "$language" \
      "$(printf '%s\n' "$wrong" | wc -l)" "$total" "$kind"
    printf '%s\n' "$wrong" | head -n 10 | sed 's/^/  /'
  else
    printf 'ok   %s: all %d %s\n' "$language" "$total" "$kind"
  fi
done
exit $((failures > 0))
