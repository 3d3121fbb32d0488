#!/usr/bin/env bash
# Regenerates tests/data/words/<language>.tsv: real words from Debian's aspell dictionaries,
# written in ITRANS by the reference transliterator (@indic-transliteration/sanscript, from npm),
# kept where it turns that ITRANS back into exactly the word; and tests/data/letters/<language>.tsv,
# the reference's ITRANS table letter by letter, with the keymaps' deliberate differences from
# tools/wordlists/letter_differences.tsv. Installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/../.."
languages=(
  "hindi hi devanagari itrans"
  "marathi mr devanagari itrans"
  "bengali bn bengali itrans"
  "punjabi pa gurmukhi itrans"
  "gujarati gu gujarati itrans"
  "odia or oriya itrans"
  "tamil ta tamil itrans_dravidian"
  "telugu te telugu itrans_dravidian"
  "kannada kn kannada itrans_dravidian"
  "malayalam ml malayalam itrans_dravidian"
)
sudo=()
((EUID == 0)) || sudo=(sudo)
packages=(aspell)
command -v npm >/dev/null || packages+=(nodejs npm)
for entry in "${languages[@]}"; do read -r _ code _ _ <<<"$entry"; packages+=("aspell-$code"); done
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${packages[@]}" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp tools/wordlists/make_wordlists.js tools/wordlists/make_letters.js "$work/"
(cd "$work" && npm install --silent --no-audit --no-fund @indic-transliteration/sanscript@1 >/dev/null)
mkdir -p tests/data/words tests/data/letters
for entry in "${languages[@]}"; do
  read -r language code script scheme <<<"$entry"
  aspell -d "$code" dump master | aspell -l "$code" expand | tr ' ' '\n' |
    node "$work/make_wordlists.js" "$script" "$scheme" 1000 >"tests/data/words/$language.tsv"
  node "$work/make_letters.js" "$language" "$script" "$scheme" tools/wordlists/letter_differences.tsv \
    >"tests/data/letters/$language.tsv"
  echo "$language: $(wc -l <"tests/data/words/$language.tsv") words," \
    "$(wc -l <"tests/data/letters/$language.tsv") letters"
done
