// Prints the ITRANS letter table of one script as the reference transliterator has it, letter by
// letter, as "itrans<TAB>expected<TAB>reference<TAB>why": each vowel alone and as a sign after
// k, each consonant (with every alternative spelling) alone and with a, the marks after ka, the
// symbols and digits alone. Where the keymaps type something else on purpose, DIFFERENCES (rows of
// "language<TAB>itrans<TAB>what the keymap types<TAB>why") gives the expected text and the reason.
//   node make_letters.js LANGUAGE SCRIPT SCHEME DIFFERENCES
const Sanscript = require("@indic-transliteration/sanscript");
const fs = require("fs");
const [language, script, scheme, differencesFile] = process.argv.slice(2);
const table = Sanscript.schemes[scheme];
const spellings = (main) => [main, ...((table.alternates || {})[main] || [])].filter((s) => /^[\x21-\x7e]+$/.test(s));
const differences = new Map(
  fs.readFileSync(differencesFile, "utf8").split("\n")
    .filter((line) => line && !line.startsWith("#"))
    .map((line) => line.split("\t"))
    .filter(([lang]) => lang === language)
    .map(([, itrans, expected, why]) => [itrans, [expected, why]]));

const inputs = [];
for (const v of Object.values(table.vowels)) inputs.push(...spellings(v));
for (const v of Object.values(table.vowel_marks)) inputs.push(...spellings(v).map((s) => "k" + s));
for (const c of [...Object.values(table.consonants), ...Object.values(table.extra_consonants)]) {
  for (const s of spellings(c)) inputs.push(s, s + "a");
}
for (const m of Object.values(table.yogavaahas)) inputs.push(...spellings(m).map((s) => "ka" + s));
for (const s of Object.values(table.symbols)) inputs.push(...spellings(s));
for (const c of Object.values(table.candra)) inputs.push(...spellings(c).map((s) => "k" + s));
inputs.push("k.h");  // the virama said outright

const unused = new Set(differences.keys());
for (const itrans of new Set(inputs)) {
  const reference = Sanscript.t(itrans, scheme, script).normalize("NFC");
  const [expected, why] = differences.get(itrans) || [reference, ""];
  unused.delete(itrans);
  process.stdout.write(`${itrans}\t${expected}\t${reference}\t${why}\n`);
}
if (unused.size) throw new Error(`${differencesFile}: ${language}: no such letter: ${[...unused].join(" ")}`);
