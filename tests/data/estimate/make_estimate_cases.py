#!/usr/bin/env python3
"""Writes estimate_cases.txt: reference figures for the six-setting estimate.

Run once and check the output in; the tests read it. Everything is computed here from
the definitions, independently of the C++ code: each setting's likelihood is the product
of its terms in 80-digit decimals (no logarithms, no log-sum-exp), the posterior that
product times the prior over their sum, each lean the logarithm of the ratio of two
prior-weighted means. The chances are the exact values of the doubles the program holds
(1/d rounded to a double, the judge rates as written), so only the arithmetic differs.

Case lines (numbers in Python's repr, which strtod reads back exactly):
  case NAME
  has m1 .. m6                 the machine's settings, 1 or 0
  subtract v1 .. v6            the subtract values
  element d1 .. d6 K minGames  a counted element: denominators, count (repeatable)
  games G                      (absent: no games given)
  judge target rateA rateB K N (repeatable)
  prior p1 .. p6               shares, any scale
  posterior x1 .. x6
  figures atLeast4 atLeast5 atLeast6 expectedSetting
  run from to mass undecided
  lean l1 ..                   one per element in input order, counted then judge; "nan" for none
  end
"""
import os
from decimal import Decimal as D, getcontext, Context

getcontext().prec = 80
getcontext().Emax = 10**9
getcontext().Emin = -10**9


def chance(d):
    return D(1.0 / d)  # the double 1/d, exactly


def compared_setting(values, target):
    for lower in range(target - 1, 0, -1):
        if values[lower - 1] != values[target - 1]:
            return lower
    return 0


def binomial(k, n, p):
    # without the coefficient, which is the same under every setting
    term = D(1)
    if k:
        term *= p ** k
    if n - k:
        term *= (1 - p) ** (n - k)
    return term


def compute(case):
    has = case["has"]
    prior_raw = [D(x) for x in case["prior"]]
    total = sum(p for p, h in zip(prior_raw, has) if h)
    prior = [p / total if h else D(0) for p, h in zip(prior_raw, has)]
    games = case.get("games")
    elements = case["elements"]
    like = [D(1)] * 6
    factors = []  # per element: its likelihood per setting
    if elements:
        rest = games - sum(e[1] for e in elements)
        for t in range(6):
            if not has[t]:
                continue
            ps = [chance(e[0][t]) for e in elements]
            term = D(1)
            for p, e in zip(ps, elements):
                if e[1]:
                    term *= p ** e[1]
            if rest:
                term *= (1 - sum(ps)) ** rest
            like[t] *= term
        for e in elements:
            factors.append([binomial(e[1], games, chance(e[0][t])) if has[t] else D(0) for t in range(6)])
    values = case["subtract"]
    for target, rate_a, rate_b, k, n in case["judges"]:
        c = compared_setting(values, target)
        vt, vc = values[target - 1], values[c - 1]
        lp, lf = binomial(k, n, D(rate_b)), binomial(k, n, D(rate_a))
        f = []
        for t in range(6):
            v = values[t]
            f.append(lp if v >= vt else lf if v <= vc else (lp + lf) / 2)
        factors.append(f)
        for t in range(6):
            if has[t]:
                like[t] *= f[t]
    joint = [prior[t] * like[t] if has[t] else D(0) for t in range(6)]
    z = sum(joint)
    post = [j / z for j in joint]
    at4, at5, at6 = sum(post[3:]), sum(post[4:]), post[5]
    expected = sum((t + 1) * post[t] for t in range(6))
    settings = [t for t in range(6) if has[t]]
    best = None
    for length in range(1, len(settings) + 1):
        for start in range(0, len(settings) - length + 1):
            run = settings[start:start + length]
            mass = sum(post[t] for t in run)
            if mass >= D("0.8") or length == len(settings):
                if best is None or mass > best[2]:
                    best = (run[0] + 1, run[-1] + 1, mass)
        if best is not None:
            break
    whole = best[0] == settings[0] + 1 and best[1] == settings[-1] + 1
    min_games = max([e[2] for e in elements], default=0)
    judged = any(j[4] > 0 for j in case["judges"])
    undecided = whole or ((games or 0) < min_games and not judged)
    leans = []
    for f in factors:
        def mean(part):
            w = sum(prior[t] for t in part if has[t])
            return sum(prior[t] * f[t] for t in part if has[t]) / w if w > 0 else None
        hi, lo = mean(range(3, 6)), mean(range(0, 3))
        leans.append("nan" if hi is None or lo is None or hi == 0 or lo == 0 else repr(float(hi.ln() - lo.ln())))
    return post, (at4, at5, at6, expected), best, undecided, leans


def r(x):
    return repr(float(x))


BIG = [299.3, 297.9, 295.2, 290.0, 282.5, 273.1]
REG = [440.0, 420.1, 400.5, 370.2, 340.0, 310.7]
GRAPE = [6.50, 6.45, 6.35, 6.25, 6.15, 6.00]
ALL = [1] * 6
ORDERED = [97, 98, 99, 100, 101, 102]
EVEN = [1] * 6
NORMAL = [23.0, 47.0, 15.5, 12.0, 1.8, 0.7]
EVENT = [10, 40, 10, 20, 13, 7]

CASES = [
    dict(name="three counts and a judge tally, even prior", has=ALL, subtract=ORDERED,
         elements=[(BIG, 12, 0), (REG, 9, 0), (GRAPE, 470, 1000)], games=3000,
         judges=[(4, 0.387, 0.457, 30, 100)], prior=EVEN),
    dict(name="the same under the normal day's prior", has=ALL, subtract=ORDERED,
         elements=[(BIG, 12, 0), (REG, 9, 0), (GRAPE, 470, 1000)], games=3000,
         judges=[(4, 0.387, 0.457, 30, 100)], prior=NORMAL),
    dict(name="counts only, a four-setting machine, event prior", has=[1, 1, 0, 0, 1, 1], subtract=ORDERED,
         elements=[([292.6, 288.1, 0, 0, 275.3, 266.4], 30, 0), ([410.0, 395.2, 0, 0, 352.1, 330.8], 25, 0)],
         games=8000, judges=[], prior=EVENT),
    dict(name="typed shares with zeros", has=ALL, subtract=ORDERED,
         elements=[(BIG, 20, 0), (REG, 22, 0)], games=6000, judges=[], prior=[0, 50, 0, 30, 0, 20]),
    dict(name="a judge tally alone, equal values in runs", has=ALL, subtract=[80, 80, 80, 83, 83, 86],
         elements=[], judges=[(4, 1 / 5.5, 1 / 4.5, 41, 200)], prior=EVEN),
    dict(name="settings between compared and target take both sides", has=ALL, subtract=[97, 100, 98, 99, 96, 102],
         elements=[], judges=[(6, 0.2, 0.3, 33, 120)], prior=EVEN),
    dict(name="nothing counted yet: the prior, below minGames", has=ALL, subtract=ORDERED,
         elements=[(BIG, 0, 0), (GRAPE, 0, 1000)], games=0, judges=[], prior=NORMAL),
    dict(name="a day's play", has=ALL, subtract=ORDERED,
         elements=[(BIG, 70, 0), (REG, 62, 0), (GRAPE, 3300, 1000)], games=20000,
         judges=[(6, 0.25, 0.32, 260, 900)], prior=EVEN),
    dict(name="strong evidence: tiny shares", has=ALL, subtract=ORDERED,
         elements=[], judges=[(4, 0.1, 0.4, 400, 1000), (6, 0.1, 0.4, 400, 1000)], prior=EVEN),
    dict(name="two entries of one machine", has=ALL, subtract=ORDERED,
         elements=[(REG, 15, 0)], games=5000,
         judges=[(3, 0.30, 0.33, 50, 160), (5, 0.30, 0.36, 70, 200)], prior=EVENT),
    dict(name="a judge tally of no trials", has=ALL, subtract=ORDERED,
         elements=[(BIG, 3, 2000)], games=900, judges=[(2, 0.3, 0.35, 0, 0)], prior=EVEN),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = []
    for c in CASES:
        post, figures, run, undecided, leans = compute(c)
        lines.append("case " + c["name"])
        lines.append("has " + " ".join(str(m) for m in c["has"]))
        lines.append("subtract " + " ".join(str(v) for v in c["subtract"]))
        for d, k, m in c["elements"]:
            lines.append("element " + " ".join(repr(float(x)) for x in d) + f" {k} {m}")
        if "games" in c:
            lines.append(f"games {c['games']}")
        for target, a, b, k, n in c["judges"]:
            lines.append(f"judge {target} {a!r} {b!r} {k} {n}")
        lines.append("prior " + " ".join(repr(float(p)) for p in c["prior"]))
        lines.append("posterior " + " ".join(r(p) for p in post))
        lines.append("figures " + " ".join(r(x) for x in figures))
        lines.append(f"run {run[0]} {run[1]} {r(run[2])} {1 if undecided else 0}")
        lines.append("lean " + " ".join(leans))
        lines.append("end")
    with open(os.path.join(here, "estimate_cases.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
