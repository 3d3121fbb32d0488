// Reads words of one language (one per line, on standard input), keeps those that the reference
// transliterator turns into ITRANS and back into exactly the same word (NFC on both sides), and
// prints about LIMIT of them as "itrans<TAB>word", chosen evenly across the sorted list.
//   node make_wordlists.js SCRIPT SCHEME LIMIT < words
const Sanscript = require("@indic-transliteration/sanscript");
const [script, scheme, limit] = process.argv.slice(2);
const words = require("fs").readFileSync(0, "utf8").split(/\s+/).filter(Boolean);
const kept = [...new Set(words.map((w) => w.normalize("NFC")))]
  .sort()
  .map((word) => [Sanscript.t(word, script, scheme), word])
  .filter(([itrans, word]) =>
    /^[\x21-\x7e]+$/.test(itrans) && !/[{}]/.test(itrans) &&
    Sanscript.t(itrans, scheme, script).normalize("NFC") === word);
const step = Math.max(1, kept.length / Number(limit));
for (let i = 0; i < kept.length && i / step < Number(limit); i += step) {
  const [itrans, word] = kept[Math.floor(i)];
  process.stdout.write(`${itrans}\t${word}\n`);
}
