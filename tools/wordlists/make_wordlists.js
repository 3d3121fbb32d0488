// Reads words of one language (one per line, on standard input), keeps those that the reference
// transliterator turns into ITRANS and back into exactly the same word (NFC on both sides), and
// prints about LIMIT of them as "itrans<TAB>word": chosen evenly across the sorted list, plus
// enough words that every letter found in the kept words (a nukta letter, the avagraha and the
// candrabindu among them) is in at least PER_LETTER of them, so a wrong letter fails a test.
//   node make_wordlists.js SCRIPT SCHEME LIMIT [PER_LETTER] < words
const Sanscript = require("@indic-transliteration/sanscript");
const [script, scheme, limit, perLetter = "3"] = process.argv.slice(2);

// The reference knows the nukta letters only in their precomposed form, which NFC takes apart.
const precomposed = [];
for (let code = 0x0900; code < 0x0e00; code++) {
  const letter = String.fromCodePoint(code);
  const apart = letter.normalize("NFD");
  if (apart !== letter && apart.normalize("NFC") !== letter) precomposed.push([apart, letter]);
}
const compose = (word) => precomposed.reduce((w, [apart, letter]) => w.split(apart).join(letter), word);
// A letter: one code point, or a letter with its nukta sign.
const lettersOf = (word) => word.match(/.[\u093c\u09bc\u0a3c\u0abc\u0b3c\u0cbc]|./gu);

const words = require("fs").readFileSync(0, "utf8").split(/\s+/).filter(Boolean);
const kept = [...new Set(words.map((w) => w.normalize("NFC")))]
  .sort()
  .map((word) => [Sanscript.t(compose(word), script, scheme), word])
  .filter(([itrans, word]) =>
    /^[\x21-\x7e]+$/.test(itrans) && !/[{}]/.test(itrans) &&
    Sanscript.t(itrans, scheme, script).normalize("NFC") === word);

const evenly = (list, count) => {
  const step = Math.max(1, list.length / count);
  const chosen = [];
  for (let i = 0; i < list.length && chosen.length < count; i += step) chosen.push(list[Math.floor(i)]);
  return chosen;
};
const chosen = new Set(evenly(kept, Number(limit)));
const withLetter = new Map();
for (const entry of kept) {
  for (const letter of new Set(lettersOf(entry[1]))) {
    if (!withLetter.has(letter)) withLetter.set(letter, []);
    withLetter.get(letter).push(entry);
  }
}
for (const entries of withLetter.values()) {
  const missing = Number(perLetter) - entries.filter((e) => chosen.has(e)).length;
  if (missing > 0) for (const e of evenly(entries.filter((e) => !chosen.has(e)), missing)) chosen.add(e);
}
for (const [itrans, word] of kept.filter((e) => chosen.has(e))) process.stdout.write(`${itrans}\t${word}\n`);
