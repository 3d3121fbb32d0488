#!/usr/bin/env python3
"""Groundwork for casual typing, not shipped: a joint n-gram model over (native unit, Latin
chunk) pairs, aligned by EM on Dakshina's train pairs, its candidates reranked by word
frequencies from the Wikipedia text; prints top-1 and top-5 on the dev words.

    tools/casual/prototype.py DATA_FOLDER LANG [ORDER [LEXICON_WEIGHT]]

DATA_FOLDER holds <lang>/<lang>.translit.sampled.{train,dev}.tsv and the Wikipedia text. First
figures (hi, order 4, weight 0.5, beam 64): top-1 43.9%, top-5 74.0% of 4,358 dev rows; training
90 s, decoding 94 ms a word in Python.

What the misses of the first 300 dev rows (weight 1.0: top-1 47.0%) say: three in four intended
words are in no lexicon we read (the Wikipedia text holds 54,000 words), so the lexicon wants the
Debian dictionaries and the subtitle lists, and the spelling model must carry the rest; a good
share of the misses differ from the intended word only by a nukta (अख़बार for अखबार), a long or
short vowel (आकाश for अकाश) or an anusvara against a nasal consonant (अंगिरा, अनगिरा), which a
lexicon with frequencies decides; English loanwords ("ugly") want their own entries.
"""
import collections
import gzip
import math
import sys
import time
import unicodedata

DATA = sys.argv[1].rstrip('/') + '/' + sys.argv[2] + '/'
LANG = sys.argv[2]
MAXCHUNK = 4

def units(word):
    out = []
    for c in word:
        name = unicodedata.name(c, '')
        if out and ('NUKTA' in name or c in '\u200c\u200d'):
            out[-1] += c
        else:
            out.append(c)
    return out

def read_pairs(path):
    pairs = []
    for line in open(path, encoding='utf-8'):
        f = line.rstrip('\n').split('\t')
        if len(f) < 3: continue
        native, roman, count = f[0], f[1].lower(), int(f[2])
        if not roman.isascii() or not roman.isalpha(): continue
        pairs.append((units(native), roman, count, native))
    return pairs

def em(pairs, iterations=6):
    # P(chunk | unit), chunk '' allowed
    prob = collections.defaultdict(lambda: 1e-3)
    it = 0

    def emissions(u, r, j):
        """Each chunk of r from j that unit u may spell: its length, itself, its probability
        (the first pass knows none: a unit may spell nothing, or any chunk alike)."""
        for k in range(0, min(MAXCHUNK, len(r) - j) + 1):
            chunk = r[j:j + k]
            yield k, chunk, (prob[(u, chunk)] if it else (0.2 if k == 0 else 1.0))

    for it in range(iterations):
        counts = collections.defaultdict(float)
        totals = collections.defaultdict(float)
        ll = 0.0
        for us, r, w, _ in pairs:
            n, m = len(us), len(r)
            fwd = [[0.0] * (m + 1) for _ in range(n + 1)]
            fwd[0][0] = 1.0
            for i in range(n):
                for j in range(m + 1):
                    if fwd[i][j] == 0.0: continue
                    for k, _, p in emissions(us[i], r, j):
                        fwd[i + 1][j + k] += fwd[i][j] * p
            z = fwd[n][m]
            if z <= 0: continue
            ll += w * math.log(z)
            bwd = [[0.0] * (m + 1) for _ in range(n + 1)]
            bwd[n][m] = 1.0
            for i in range(n - 1, -1, -1):
                for j in range(m, -1, -1):
                    bwd[i][j] = sum(p * bwd[i + 1][j + k] for k, _, p in emissions(us[i], r, j))
            for i in range(n):
                u = us[i]
                for j in range(m + 1):
                    if fwd[i][j] == 0.0: continue
                    for k, c, p in emissions(u, r, j):
                        post = fwd[i][j] * p * bwd[i + 1][j + k] / z
                        if post > 1e-6:
                            counts[(u, c)] += w * post
                            totals[u] += w * post
        newp = collections.defaultdict(lambda: 1e-7)
        for (u, c), v in counts.items():
            newp[(u, c)] = v / totals[u]
        prob = newp
        print(f'EM {it}: loglik {ll:.0f}', file=sys.stderr)
    return prob

def viterbi(prob, us, r):
    n, m = len(us), len(r)
    best = [[(-1e18, None)] * (m + 1) for _ in range(n + 1)]
    best[0][0] = (0.0, None)
    for i in range(n):
        for j in range(m + 1):
            s, _ = best[i][j]
            if s <= -1e17: continue
            for k in range(0, MAXCHUNK + 1):
                if j + k > m: break
                p = prob.get((us[i], r[j:j + k]))
                if not p: continue
                v = s + math.log(p)
                if v > best[i + 1][j + k][0]:
                    best[i + 1][j + k] = (v, (j, k))
    if best[n][m][0] <= -1e17: return None
    seq, j = [], m
    for i in range(n, 0, -1):
        pj, k = best[i][j][1]
        seq.append((us[i - 1], r[pj:pj + k]))
        j = pj
    return seq[::-1]

class JointNgram:
    def __init__(self, order=4):
        self.order = order
        self.counts = [collections.defaultdict(collections.Counter) for _ in range(order)]
    def add(self, seq, w):
        toks = ['<s>'] * (self.order - 1) + seq + ['</s>']
        for i in range(self.order - 1, len(toks)):
            for n in range(self.order):
                hist = tuple(toks[i - n:i])
                self.counts[n][hist][toks[i]] += w
    def finish(self):
        self.tot = [{h: sum(c.values()) for h, c in cn.items()} for cn in self.counts]
        self.types = [{h: len(c) for h, c in cn.items()} for cn in self.counts]
        self.vocab = len(self.counts[0][()]) + 1
        self.cache = {}
    def prob(self, hist, tok):
        key = (hist, tok)
        if key in self.cache: return self.cache[key]
        p = 1.0 / self.vocab
        for n in range(self.order):
            h = hist[len(hist) - n:] if n else ()
            c = self.counts[n].get(h)
            if not c: break
            t, ty = self.tot[n][h], self.types[n][h]
            lam = t / (t + ty)  # Witten-Bell
            p = lam * c.get(tok, 0) / t + (1 - lam) * p
        self.cache[key] = p
        return p

def decode(model, by_chunk, r, beam=64, nbest=10):
    # state: (score, pos, hist tuple, native string, eps_run)
    order = model.order
    start = (0.0, 0, ('<s>',) * (order - 1), '', 0)
    frontier = {0: [start]}
    finals = []
    for pos in range(len(r) + 1):
        states = frontier.get(pos, [])
        # epsilon expansions within the same position (bounded)
        agenda = sorted(states, key=lambda s: -s[0])[:beam]
        seen = list(agenda)
        i = 0
        while i < len(agenda):
            s = agenda[i]; i += 1
            if s[4] >= 1: continue
            for tok in by_chunk.get('', ()):
                p = model.prob(s[2], tok)
                if p < 1e-6: continue
                ns = (s[0] + math.log(p), pos, (s[2] + (tok,))[1:], s[3] + tok.split('\x01')[0], s[4] + 1)
                seen.append(ns)
        seen.sort(key=lambda s: -s[0])
        seen = seen[:beam]
        if pos == len(r):
            for s in seen:
                p = model.prob(s[2], '</s>')
                finals.append((s[0] + math.log(p), s[3]))
            break
        for s in seen:
            for k in range(1, MAXCHUNK + 1):
                if pos + k > len(r): break
                chunk = r[pos:pos + k]
                for tok in by_chunk.get(chunk, ()):
                    p = model.prob(s[2], tok)
                    if p < 1e-7: continue
                    ns = (s[0] + math.log(p), pos + k, (s[2] + (tok,))[1:], s[3] + tok.split('\x01')[0], 0)
                    frontier.setdefault(pos + k, []).append(ns)
    best = {}
    for sc, nat in finals:
        if nat not in best or sc > best[nat]:
            best[nat] = sc
    return sorted(best.items(), key=lambda x: -x[1])[:nbest]

def main():
    t0 = time.time()
    train = read_pairs(DATA + LANG + '.translit.sampled.train.tsv')
    dev = read_pairs(DATA + LANG + '.translit.sampled.dev.tsv')
    prob = em(train)
    model = JointNgram(order=int(sys.argv[3]) if len(sys.argv) > 3 else 4)
    by_chunk = collections.defaultdict(set)
    for us, r, w, _ in train:
        seq = viterbi(prob, us, r)
        if not seq: continue
        toks = [u + '\x01' + c for u, c in seq]
        for u, c in seq: by_chunk[c].add(u + '\x01' + c)
        model.add(toks, w)
    model.finish()
    # Sorted, so that ties are broken the same way on every run.
    by_chunk = {chunk: sorted(tokens) for chunk, tokens in by_chunk.items()}
    # lexicon from Wikipedia + train native words
    lex = collections.Counter()
    with gzip.open(DATA + LANG + '.wiki-filt.valid.text.shuf.txt.gz', 'rt', encoding='utf-8') as f:
        for line in f:
            for wd in line.split():
                wd = wd.strip('.,;:!?()[]"\'।॥-')
                if wd: lex[wd] += 1
    for us, r, w, nat in train: lex[nat] += 1
    total = sum(lex.values())
    print(f'trained in {time.time()-t0:.0f}s, lexicon {len(lex)}', file=sys.stderr)
    top1 = top5 = n = 0
    lexw = float(sys.argv[4]) if len(sys.argv) > 4 else 0.5
    t1 = time.time()
    for us, r, w, nat in dev:
        cands = decode(model, by_chunk, r)
        scored = []
        for c, sc in cands:
            lp = math.log((lex.get(c, 0) + 0.1) / total)
            scored.append((sc + lexw * lp, c))
        scored.sort(reverse=True)
        ranked = [c for _, c in scored]
        n += 1
        if ranked[:1] == [nat]: top1 += 1
        if nat in ranked[:5]: top5 += 1
    print(f'{LANG}: top-1 {100*top1/n:.1f}% top-5 {100*top5/n:.1f}% of {n} rows, {1000*(time.time()-t1)/n:.1f} ms/word')

main()
