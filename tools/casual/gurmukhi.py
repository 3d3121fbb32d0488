"""Writes a Hindi word (Devanagari) the way Punjabi writes the same word in Gurmukhi, or says it
cannot. Punjabi shares many of its names and loanwords with Hindi, and Hindi's text is the
larger: its words widen the Punjabi lexicon.

Both scripts keep their letters at the same places of their Unicode blocks; what differs is
spelling. Gurmukhi writes a cluster's first consonant whole (only ra, va and ha are subjoined,
and a consonant with ya before aa is -iaa), a doubled consonant with addak, a nasal before a
consonant with tippi or bindi, and its nukta letters decomposed, as Dakshina's Gurmukhi text
does.
"""
DEVANAGARI = 0x0900
GURMUKHI = 0x0A00
NUKTA = 0x093C
VIRAMA = 0x094D
ZERO_WIDTH = {0x200C, 0x200D}
CONSONANTS = set(range(0x0915, 0x093A))
NASAL_CONSONANTS = {0x0919, 0x091E, 0x0923, 0x0928, 0x092E}
# The consonants Gurmukhi subjoins after a virama.
SUBJOINED = {0x0930, 0x0935, 0x0939}
# A nasal mark after these (long vowels and their signs) is bindi; elsewhere tippi.
TAKES_BINDI = {0x0A3E, 0x0A40, 0x0A47, 0x0A48, 0x0A4B, 0x0A4C,
               0x0A06, 0x0A08, 0x0A0F, 0x0A10, 0x0A13, 0x0A14}
BINDI, TIPPI, ADDAK = 0x0A02, 0x0A70, 0x0A71
# Consonants with nukta (Devanagari's precomposed ones, or the consonant and the nukta), and
# their Gurmukhi: qa and ya with nukta have no Gurmukhi letter, rra is Gurmukhi's own letter.
WITH_NUKTA = {
    0x0915: [0x0A15], 0x0916: [0x0A16, 0x0A3C], 0x0917: [0x0A17, 0x0A3C],
    0x091C: [0x0A1C, 0x0A3C], 0x0921: [0x0A5C], 0x0922: [0x0A5C], 0x092B: [0x0A2B, 0x0A3C],
    0x092F: [0x0A2F], 0x0938: [0x0A38, 0x0A3C],
}
PRECOMPOSED = {0x0958: 0x0915, 0x0959: 0x0916, 0x095A: 0x0917, 0x095B: 0x091C, 0x095C: 0x0921,
               0x095D: 0x0922, 0x095E: 0x092B, 0x095F: 0x092F}
# Letters Gurmukhi writes otherwise: sha and lla decomposed, ssa as sha, vocalic r as ri.
SPELLED = {0x0936: [0x0A38, 0x0A3C], 0x0933: [0x0A32, 0x0A3C], 0x0937: [0x0A38, 0x0A3C],
           0x0943: [0x0A4D, 0x0A30, 0x0A3F], 0x090B: [0x0A30, 0x0A3F]}
# Letters with no Gurmukhi counterpart: a word with one is left out.
NO_COUNTERPART = {0x0903, 0x0904, 0x090D, 0x0911, 0x0944, 0x0945, 0x0949, 0x0960, 0x0961,
                  0x0962, 0x0963, 0x0972}
YA, AA_SIGN, I_SIGN, II_SIGN, U_SIGN, E_SIGN = 0x092F, 0x093E, 0x093F, 0x0940, 0x0941, 0x0947
# Each consonant's aspirate: a doubled consonant is written with addak before the aspirate.
ASPIRATE = {0x0915: 0x0916, 0x0917: 0x0918, 0x091A: 0x091B, 0x091C: 0x091D, 0x091F: 0x0920,
            0x0921: 0x0922, 0x0924: 0x0925, 0x0926: 0x0927, 0x092A: 0x092B, 0x092C: 0x092D}
VOWELS = set(range(0x0905, 0x0915)) | set(range(0x093E, 0x094D))
# Ya between vowels is Gurmukhi's vowel letter: gaye, gayi, bataya, liya are ਗਏ, ਗਈ, ਬਤਾਇਆ,
# ਲਿਆ.
YA_BETWEEN_VOWELS = {AA_SIGN: [0x0A07, 0x0A06], E_SIGN: [0x0A0F], II_SIGN: [0x0A08]}


def letters_of(word):
    """The word's code points, nukta letters as (consonant, nukta), joiners left out."""
    letters = []
    for c in word:
        o = ord(c)
        if o in ZERO_WIDTH:
            continue
        if o in PRECOMPOSED:
            letters += [PRECOMPOSED[o], NUKTA]
        else:
            letters.append(o)
    return letters


def gurmukhi_from_devanagari(word):
    """The word in Gurmukhi, or None where its spelling does not carry over."""
    letters = letters_of(word)
    if not letters or any(not DEVANAGARI <= o < DEVANAGARI + 0x80 or o in NO_COUNTERPART
                          for o in letters):
        return None
    # What each letter of the word is written as, so that a later letter can rewrite the one
    # before it.
    out = []

    def nasal():
        return BINDI if out and out[-1] and out[-1][-1] in TAKES_BINDI else TIPPI

    i = 0
    while i < len(letters):
        o = letters[i]
        following = letters[i + 1] if i + 1 < len(letters) else None
        after = letters[i + 2] if i + 2 < len(letters) else None
        if o in CONSONANTS and following == NUKTA:
            if o not in WITH_NUKTA:
                return None
            out.append(list(WITH_NUKTA[o]))
            i += 2
            continue
        if o == NUKTA:
            return None  # a nukta after anything but a consonant
        if o == VIRAMA:
            before = letters[i - 1] if i > 0 else None
            if before not in CONSONANTS or following not in CONSONANTS:
                return None  # a virama at the end, or after no consonant
            if following == YA:
                if after != AA_SIGN:
                    return None
                out.append([0x0A3F, 0x0A06])  # -ya is -iaa: pyaar is ਪਿਆਰ
                i += 3
                continue
            if following in SUBJOINED:
                out.append([0x0A4D])
            elif before in NASAL_CONSONANTS:
                out[-1] = [nasal()]
            elif following == before or ASPIRATE.get(before) == following:
                out[-1] = [ADDAK]
            i += 1
            continue
        if o == YA and following is None and i > 0 and letters[i - 1] == II_SIGN:
            break  # -iiya is -ii: bhaaratiiya is ਭਾਰਤੀ
        if o == YA and i > 0 and following in YA_BETWEEN_VOWELS and (
                letters[i - 1] in VOWELS or letters[i - 1] in CONSONANTS):
            if letters[i - 1] == I_SIGN and following == AA_SIGN:
                out.append([0x0A06])
            else:
                out.append(list(YA_BETWEEN_VOWELS[following]))
            i += 2
            continue
        if o in SPELLED:
            out.append(list(SPELLED[o]))
        elif o in (0x0901, 0x0902):
            out.append([nasal()])
        elif following is None and o in (I_SIGN, U_SIGN):
            out.append([o + 1 - DEVANAGARI + GURMUKHI])  # a short i or u at the end is long
        else:
            out.append([o - DEVANAGARI + GURMUKHI])
        i += 1
    return ''.join(chr(c) for letter in out for c in letter)
