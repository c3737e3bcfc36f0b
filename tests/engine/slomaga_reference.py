#!/usr/bin/env python3
"""A plain, separate reference of the Slomaga bet cycle and bet sequences.

Written play by play from the method's description, with none of the engine's
shortcuts, so that the engine's tables can be checked against values it did not
compute itself. It writes the table that slomaga_test.cpp checks:

    python3 tests/engine/slomaga_reference.py > tests/data/engine/slomaga_reference.txt
    python3 tests/engine/slomaga_reference.py --mutants  # which rows each wrong
                                                         # tie-break would change

A row holds the inputs A sT sC J M, the drop and the keep sequence (the prefix, "|",
then the cycle part, codes as digits), betButtonPlays and the judge plays of J of the
drop and the keep variant.
"""
import sys


def cdiv(a, b):
    return (a + b - 1) // b


def cycle_of(a, sT, sC):
    f = a // (3 * sC - a)
    g = (3 * sT - 1) // (3 * sT - a)
    if g <= f:
        return [(g, 1)]
    na, nb = 1, 1
    while True:
        plays = f * na + g * nb
        x = a * (plays + na + nb)
        if x < 3 * sC * plays:
            na += 1
        elif x > 3 * sT * plays:
            nb += 1
        else:
            return [(f, na), (g, nb)]


class Cycle:
    def __init__(self, a, sT, sC):
        kinds = cycle_of(a, sT, sC)
        self.a, self.sT, self.sC = a, sT, sC
        self.runA, self.countA = kinds[0]
        self.runB, self.countB = kinds[1] if len(kinds) > 1 else (0, 0)
        self.kindB = self.countB > 0
        self.codes = []
        for run, count in kinds:
            for _ in range(count):
                self.codes += [1] * (run - 1) + [2]
        self.L = len(self.codes)
        self.LA = self.runA * self.countA

        def drift(s):
            return sum(a * c - 3 * s for c in self.codes)

        self.DT, self.DC = drift(sT), drift(sC)

    def run_at(self, p):
        return self.runA if p < self.LA else self.runB

    def S(self, s, i):
        # Change of B_s over positions 0..i-1, summed play by play.
        return sum(self.a * c - 3 * s for c in self.codes[:i])

    def UT(self, i):
        offT = self.S(self.sT, self.LA) if self.kindB else 0
        limT = self.LA if self.kindB else 0
        return self.S(self.sT, i) - offT - (self.DT if i > limT else 0)

    def UC(self, i):
        return self.S(self.sC, i) + (2 * self.a - 3 * self.sC) - self.DC


def candidate(cy, i, drop, J, M):
    a, sT, sC, L = cy.a, cy.sT, cy.sC, cy.L
    conv = (not drop) and M < 0
    base = 0 if drop else J - 50
    if drop:
        ones, twos, threes = 1, 0, 0
    else:
        b3 = min(M, 50) if M >= 0 else (50 - J) * a // (3 * (a - sC))
        ones, twos, threes = 0, 0, b3
    UT, UC = cy.UT(i), cy.UC(i)
    # B. judge-point search
    while True:
        N = ones + twos + threes
        cred = ones + 2 * twos + 3 * threes + base
        BT = a * cred - 3 * sT * N
        BC = a * cred - 3 * sC * N
        if BT >= UT:
            ones += (BT - UT) // (3 * sT - a) + 1
        elif BC < UC:
            twos += cdiv(UC - BC, 2 * a - 3 * sC)
        else:
            break
    # C. completion
    q = i % cy.runA if i < cy.LA else (i - cy.LA) % cy.runB
    rem = cy.run_at(i) - q
    T = N + rem
    ones += rem - 1
    twos += 1
    s = [0] * (T + 1)
    K = T
    if drop:
        ones -= 1
    r = (i + rem) % L

    def convert(e):
        nonlocal ones, twos, threes
        twos -= 2 * e
        threes += e
        ones += e

    # D. tail
    placed = False
    while True:
        rr = cy.run_at((r - 1) % L)
        if ones < rr - 1:
            if not conv:
                break
            e = rr - 1 - ones
            if twos <= 2 * e:
                break
            convert(e)
        if twos == 0:
            break
        s[K - 1] = 2
        for j in range(K - rr, K - 1):
            s[j] = 1
        K -= rr
        ones -= rr - 1
        twos -= 1
        r = (r - rr) % L
        placed = True
    if placed:
        prefix, rot = K, r
    else:
        s[T - 1] = 2
        for j in range(T - rem, T - 1):
            s[j] = 1
        K = N
        ones -= rem - 1
        twos -= 1
        prefix, rot = T, r
    # E. walk back
    P = N + 1
    bt, bc = BT, BC
    if bt < 0:
        while True:
            if bc < 0:
                break
            P -= 1
            if P - 1 < K:
                break
            k = s[P - 1]
            bt -= a * k - 3 * sT
            bc -= a * k - 3 * sC
            if bt >= 0:
                break
    # F. extend backward
    if P - 1 < K:
        while True:
            bt1, bc1 = bt - (a - 3 * sT), bc - (a - 3 * sC)
            bt2, bc2 = bt1 - a, bc1 - a
            bt3, bc3 = bt2 - a, bc2 - a
            if bt1 < 0 and bc1 >= 0 and (ones > 0 or (conv and twos >= 2)):
                if ones == 0:
                    convert(1)
                ones -= 1
                code, bt, bc = 1, bt1, bc1
            elif twos > 0 and bt2 < 0 and bc2 >= 0:
                twos -= 1
                code, bt, bc = 2, bt2, bc2
            elif (not drop and threes > 0 and twos == 0 and ones == 0
                  and bt3 < 0 and bc3 >= 0):
                threes -= 1
                code, bt, bc = 3, bt3, bc3
            else:
                break
            K -= 1
            s[K] = code
            P -= 1
    # G. spread
    if ones > 0 or twos > 0:
        i1 = 0
        while s[K + i1] == 1:
            i1 += 1
        if conv:
            while cdiv(ones + i1, twos + 1) < i1 and twos >= 2:
                convert(1)
        if cdiv(ones + i1, twos + 1) >= i1:
            assert s[K + i1] == 2
            ones += i1
            twos += 1
            K += i1 + 1
        while twos > 0:
            c = cdiv(ones, twos)
            K -= 1
            s[K] = 2
            for _ in range(c):
                K -= 1
                s[K] = 1
            ones -= c
            twos -= 1
    # H. front
    if drop:
        K -= 1
        s[K] = 1
    else:
        while threes > 0:
            K -= 1
            s[K] = 3
            threes -= 1
    assert K == 0 and ones == 0 and twos == 0
    # J. prefix end
    if prefix > 0 and s[prefix - 1] == 1:
        run = cy.run_at(rot)
        prefix += run
        rot = (rot + run) % L
    # K.
    ptwos = s[:prefix].count(2)
    return dict(P=P, twos=ptwos, prefix=prefix, rot=rot, seq=s[:prefix],
                bets=s[:prefix].count(3), N=N, BT=BT, BC=BC, UT=UT, UC=UC)


def select(cands, LA, rule="plain"):
    key = lambda c: (c["P"], c["twos"], c["prefix"])
    if rule == "noTwos":
        key = lambda c: (c["P"], c["prefix"])
    if rule == "noLength":
        key = lambda c: (c["P"], c["twos"])
    best = min(key(c) for c in cands)
    equal = [i for i, c in enumerate(cands) if key(c) == best]
    if rule == "highest":
        equal.reverse()
    if rule != "noRotation0":
        for i in equal:
            if cands[i]["rot"] == 0:
                return i
    if rule != "noRotationLA":
        for i in equal:
            if cands[i]["rot"] == LA:
                return i
    return equal[0]


def judge_plays(cy, J, c, seq, prefix):
    a, sT, sC, L, DT, DC = cy.a, cy.sT, cy.sC, cy.L, cy.DT, cy.DC

    def code(y):
        k = y - 1
        return seq[k] if k < prefix else seq[prefix + (k - prefix) % L]

    out = []
    for d in range(51):
        ht = c["BT"] + a * (d - J)
        hc = c["BC"] + a * (d - J)
        if (ht >= c["UT"] and DT == 0) or (hc < c["UC"] and DC == 0):
            out.append(0)
            continue
        k1 = 0 if ht < c["UT"] else (ht - c["UT"]) // -DT + 1
        k2 = 0 if hc >= c["UC"] else cdiv(c["UC"] - hc, DC)
        k = max(k1, k2)
        y = c["N"] + 1 + k * L
        ht += k * DT
        hc += k * DC
        if ht < 0:
            while True:
                if hc < 0:
                    break
                y -= 1
                x = code(y)
                ht -= a * x - 3 * sT
                hc -= a * x - 3 * sC
                if ht >= 0:
                    break
        out.append(y)
    return out


def variant(a, sT, sC, J, M, drop, rule="plain"):
    cy = Cycle(a, sT, sC)
    cands = [candidate(cy, i, drop, J, M) for i in range(cy.L)]
    chosen = cands[select(cands, cy.LA, rule)]
    seq = chosen["seq"] + [cy.codes[(chosen["rot"] + j) % cy.L] for j in range(cy.L)]
    table = judge_plays(cy, J, chosen, seq, chosen["prefix"])
    text = "".join(map(str, seq[:chosen["prefix"]])) + "|" + "".join(map(str, seq[chosen["prefix"]:]))
    return text, chosen["bets"], table


# Two-kind cycles (and one single-kind one) at several judge credits, with MAX-BET
# free and fixed at a few plays.
CASES = [
    (256, 99, 98, j, m) for j in (0, 12, 30, 50) for m in (-1, 0, 4)
] + [
    (256, 108, 107, j, m) for j in (0, 20, 40) for m in (-1, 7)
] + [
    (100, 44, 42, j, m) for j in (0, 30) for m in (-1, 3)
] + [
    (107, 56, 54, j, m) for j in (0, 30) for m in (-1, 3)
] + [
    # Rows where the preference for the rotation at which kind B begins decides, and
    # rows where the fewest code-2 plays in the prefix decide.
    (107, 52, 50, 0, -1), (114, 61, 59, 0, -1), (149, 82, 77, 0, -1),
    (100, 58, 53, 30, -1), (100, 63, 61, 30, -1), (107, 49, 48, 0, -1),
]


def row(case, rule="plain"):
    a, sT, sC, J, M = case
    drop, _, dtab = variant(a, sT, sC, J, M, True, rule)
    keep, bets, ktab = variant(a, sT, sC, J, M, False, rule)
    return (drop, keep, bets, dtab[J], ktab[J])


def main():
    if "--mutants" in sys.argv:
        plain = {c: row(c) for c in CASES}
        for rule in ("noRotation0", "noRotationLA", "highest", "noTwos", "noLength"):
            changed = [c for c in CASES if row(c, rule) != plain[c]]
            print(f"{rule}: {len(changed)} rows change: {changed}")
        return
    print("# A sT sC J M drop keep betButtonPlays dropJudgePlay keepJudgePlay")
    print("# written by tests/engine/slomaga_reference.py")
    for c in CASES:
        print(" ".join(map(str, c + row(c))))


if __name__ == "__main__":
    main()
