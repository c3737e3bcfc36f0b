#!/usr/bin/env python3
"""Writes role_stats_cases.txt: reference figures for the sub-role statistics.

Run once and check the output in; the tests read it. Everything here is computed
independently of the C++ code: binomial sums exactly with fractions for small trial
counts, and with 60-digit decimals (log-factorials from the Stirling series, terms
summed one by one) for large ones; the sequential-test figures from their definitions
in 60-digit decimals. Only the report's criterion (hiPct, loPct, minimum trials) is
evaluated in double arithmetic, because the report defines it by that arithmetic.

Line kinds (numbers in Python's repr, which strtod reads back exactly):
  criterion a b minTrials hiPct loPct upperLine lowerLine
  chances   a b targetPass targetFail targetBetween comparedPass comparedFail comparedBetween
  sprt      a b hitStep missStep upper lower expectedTrialsTarget expectedTrialsCompared
  tally     a b hits trials llr verdict posteriorTarget fixedRule remainingTarget remainingCompared
  cdf       n p k atMost above
  prior     a b prior hits trials posteriorTarget bayesVerdict
  nist      trials acceptance rejection   (the handbook's plan; "x" where there is none)
  exact     a b alpha beta maxTrials  then pass fail undecided expectedTrials under b, then under a
  design    a b alpha beta trials cut errorTarget errorCompared   ("none" beyond 10^6 trials)
  oc        a b alpha beta maxTrials p  then the pass chances of the report's rule, the
            designed rule and the sequential test at rate p

The sequential test with a limit is followed trial by trial over the counts of hits that
are still between its bounds, in 60-digit decimals (exact fractions for short plans); a
count whose sum lies within 1e-12 of a bound is refused, since the double arithmetic of
the program could decide it either way. The designed rule is searched by its definition,
n = 1, 2, ..., with every binomial term of n trials.
"""
import math
import os
from decimal import Decimal as D, getcontext
from fractions import Fraction as F

getcontext().prec = 60
ALPHA = BETA = D(1) / D(20)  # the defaults
PI = D("3.14159265358979323846264338327950288419716939937510582097494459")
LN_2PI = (2 * PI).ln()


# ---------------------------------------------------------------------------
# The report's criterion, in the double arithmetic that defines it

def criterion(a, b):
    pass_high = b > a
    hi, lo = (b, a) if pass_high else (a, b)
    d = hi - lo
    n_hi = 2.0736 * hi * (1 - hi) / d / d
    n_lo = 2.0736 * lo * (1 - lo) / d / d
    trials = n_hi if n_hi > n_lo else n_lo
    hi_pct = 5 * math.floor(20.0 * hi)
    lo_pct = 5 * math.ceil(20.0 * lo)
    n = min(int(trials), 2147483639)
    m = (n // 10 + 1) * 10
    upper = pass_high or hi_pct > lo_pct
    lower = (not pass_high) or hi_pct > lo_pct
    return dict(passHigh=pass_high, hiPct=hi_pct, loPct=lo_pct, upper=upper, lower=lower, m=m)


# ---------------------------------------------------------------------------
# Binomial sums

def exact_pmf_list(n, p):
    """All terms C(n, k) p^k (1-p)^(n-k) as fractions."""
    p = F(p)
    q = 1 - p
    return [math.comb(n, k) * p**k * q**(n - k) for k in range(n + 1)]


def ln_factorial(n):
    if n < 60:
        return sum((D(i).ln() for i in range(2, n + 1)), D(0))
    x = D(n)
    x2 = x * x
    # Stirling series; the first term left out is below 1e-28 for n >= 60.
    coef = [D(1) / 12, -D(1) / 360, D(1) / 1260, -D(1) / 1680, D(1) / 1188, -D(691) / 360360,
            D(1) / 156]
    s = D(0)
    power = x
    for c in coef:
        s += c / power
        power *= x2
    return (x + D("0.5")) * x.ln() - x + LN_2PI / 2 + s


class BigBinomial:
    def __init__(self, n, p):
        self.n = n
        self.p = D(p)  # exact value of the double
        self.q = 1 - self.p
        self.lnp = self.p.ln()
        self.lnq = self.q.ln()
        self.lnfn = ln_factorial(n)
        self.mean = self.p * n

    def pmf(self, k):
        if k < 0 or k > self.n:
            return D(0)
        lg = self.lnfn - ln_factorial(k) - ln_factorial(self.n - k) + k * self.lnp + (self.n - k) * self.lnq
        return lg.exp()

    def sum_up(self, k0):
        """sum of P(X = k) for k >= k0, k0 above the mean."""
        t = self.pmf(k0)
        s = t
        k = k0
        r = self.p / self.q
        while k < self.n:
            t = t * (self.n - k) / (k + 1) * r
            k += 1
            s += t
            if t < s * D("1e-40"):
                break
        return s

    def sum_down(self, k0):
        """sum of P(X = k) for k <= k0, k0 below the mean."""
        t = self.pmf(k0)
        s = t
        k = k0
        r = self.q / self.p
        while k > 0:
            t = t * k / (self.n - k + 1) * r
            k -= 1
            s += t
            if t < s * D("1e-40"):
                break
        return s

    def at_most(self, k):
        """P(X <= k)."""
        if k < 0:
            return D(0)
        if k >= self.n:
            return D(1)
        if k + 1 > self.mean:
            return 1 - self.sum_up(k + 1)
        return self.sum_down(k)


def chances(c, n, p):
    """(pass, fail, between) after n trials at rate p, by the criterion's definitions."""
    k_hi = -((-c["hiPct"] * n) // 100)  # least k with 100 k >= hiPct n
    k_lo = (c["loPct"] * n) // 100      # largest k with 100 k <= loPct n
    if n <= 1000:
        terms = exact_pmf_list(n, p)
        up = sum((t for k, t in enumerate(terms) if 100 * k >= c["hiPct"] * n), F(0))
        low = sum((t for k, t in enumerate(terms) if 100 * k <= c["loPct"] * n), F(0))
        mid = sum((t for k, t in enumerate(terms) if 100 * k < c["hiPct"] * n and 100 * k > c["loPct"] * n), F(0))
        total = sum(terms, F(0))
        assert total == 1
        up, low, mid = (D(x.numerator) / D(x.denominator) for x in (up, low, mid))
    else:
        b = BigBinomial(n, p)
        up = 1 - b.at_most(k_hi - 1)
        low = b.at_most(k_lo)
        mid = 1 - up - low if k_lo < k_hi else D(0)
    if c["upper"] and c["lower"]:
        return (up, low, mid) if c["passHigh"] else (low, up, mid)
    if c["upper"]:
        return up, 1 - up, D(0)
    return low, 1 - low, D(0)


# ---------------------------------------------------------------------------
# Sequential test

def sprt(a, b, alpha=ALPHA, beta=BETA):
    a, b, alpha, beta = D(a), D(b), D(alpha), D(beta)
    hit = (b / a).ln()
    miss = ((1 - b) / (1 - a)).ln()
    upper = ((1 - beta) / alpha).ln()
    lower = (beta / (1 - alpha)).ln()
    exp_t = ((1 - beta) * upper + beta * lower) / (b * hit + (1 - b) * miss)
    exp_c = (alpha * upper + (1 - alpha) * lower) / (a * hit + (1 - a) * miss)
    return hit, miss, upper, lower, exp_t, exp_c


def fixed_rule(c, k, n):
    if n < c["m"]:
        return "tooFew"
    up = 100 * k >= c["hiPct"] * n
    low = 100 * k <= c["loPct"] * n
    on_up = "pass" if c["passHigh"] else "fail"
    on_low = "fail" if c["passHigh"] else "pass"
    if c["upper"] and c["lower"]:
        return on_up if up else on_low if low else "between"
    if c["upper"]:
        return on_up if up else on_low
    return on_low if low else on_up


def remaining(hit_drift, s, upper, lower, theta):
    """Wald: expected further trials from sum s; theta solves E[e^(theta step)] = 1."""
    e_u = (theta * (upper - s)).exp()
    e_l = (theta * (lower - s)).exp()
    p_up = (1 - e_l) / (e_u - e_l)
    r = (p_up * (upper - s) + (1 - p_up) * (lower - s)) / hit_drift
    return max(r, D(0))


def tally(a, b, k, n):
    hit, miss, upper, lower, _, _ = sprt(a, b)
    llr = k * hit + (n - k) * miss
    verdict = "pass" if llr >= upper else "fail" if llr <= lower else "continue"
    post = 1 / (1 + (-llr).exp())
    da, db = D(a), D(b)
    if verdict == "continue":
        rem_t = remaining(db * hit + (1 - db) * miss, llr, upper, lower, D(-1))
        rem_c = remaining(da * hit + (1 - da) * miss, llr, upper, lower, D(1))
    else:
        rem_t = rem_c = D(0)
    return llr, verdict, post, fixed_rule(criterion(a, b), k, n), rem_t, rem_c


def posterior(a, b, prior, k, n):
    hit, miss, _, _, _, _ = sprt(a, b)
    llr = k * hit + (n - k) * miss
    p = D(prior)
    post = 1 / (1 + (-(llr + (p / (1 - p)).ln())).exp())
    verdict = "pass" if post >= D("0.95") else "fail" if post <= D("0.05") else "continue"
    return post, verdict


# ---------------------------------------------------------------------------
# The sequential test with a limit, followed exactly

def state_of(s, upper, lower, high_passes):
    """'go', 'pass' or 'fail' for the sum s."""
    for bound in (upper, lower):
        assert abs(s - bound) > D("1e-12"), "a sum at a bound: the case cannot be decided"
    if s >= upper:
        return "pass"
    if s <= lower:
        return "fail"
    return "go"


def sprt_exact(a, b, alpha, beta, m, p):
    """(pass, fail, undecided, expected trials) of the test stopped after m trials at rate p."""
    hit, miss, upper, lower, _, _ = sprt(a, b, alpha, beta)
    p = D(p)
    q = 1 - p
    alive = {0: D(1)}
    passed = failed = expected = D(0)
    for t in range(1, m + 1):
        mass = sum(alive.values(), D(0))
        if mass == 0:
            break
        expected += mass
        nxt = {}
        for h, x in alive.items():
            nxt[h] = nxt.get(h, D(0)) + x * q
            nxt[h + 1] = nxt.get(h + 1, D(0)) + x * p
        alive = {}
        for h, x in nxt.items():
            st = state_of(h * hit + (t - h) * miss, upper, lower, True)
            if st == "pass":
                passed += x
            elif st == "fail":
                failed += x
            else:
                alive[h] = x
    undecided = sum(alive.values(), D(0))
    return passed, failed, undecided, expected


def nist_table(p1, p2, alpha, beta, rows):
    """The acceptance and rejection numbers of the handbook's sequential plan: accept at
    d <= s n - h1 defects in n, reject at d >= s n + h2, from Wald's bounds."""
    p1, p2, alpha, beta = D(p1), D(p2), D(alpha), D(beta)
    k = (p2 * (1 - p1) / (p1 * (1 - p2))).ln()
    h1 = ((1 - alpha) / beta).ln() / k
    h2 = ((1 - beta) / alpha).ln() / k
    s = ((1 - p1) / (1 - p2)).ln() / k
    out = []
    for n in range(1, rows + 1):
        acc = s * n - h1
        rej = s * n + h2
        acc_n = int(acc.to_integral_value(rounding="ROUND_FLOOR"))
        rej_n = int(rej.to_integral_value(rounding="ROUND_CEILING"))
        out.append((n, str(acc_n) if acc_n >= 0 else "x", str(rej_n) if rej_n <= n else "x"))
    return out


# ---------------------------------------------------------------------------
# The smallest fixed rule

def design(a, b, alpha, beta, limit=10**6):
    """By the definition: the first n with a cut c meeting both levels."""
    alpha, beta = D(alpha), D(beta)
    pa, pb = D(a), D(b)
    fa = [D(1)]  # binomial terms of n trials at rate a
    fb = [D(1)]
    for n in range(1, limit + 1):
        fa = [(fa[k] if k < n else 0) * (1 - pa) + (fa[k - 1] * pa if k > 0 else 0) for k in range(n + 1)]
        fb = [(fb[k] if k < n else 0) * (1 - pb) + (fb[k - 1] * pb if k > 0 else 0) for k in range(n + 1)]
        cum_a = [D(0)]
        cum_b = [D(0)]
        for k in range(n + 1):
            cum_a.append(cum_a[-1] + fa[k])
            cum_b.append(cum_b[-1] + fb[k])
        # cum[c] = P(X < c)
        if b > a:
            c = max(c for c in range(n + 1) if cum_b[c] <= beta)
            err_t = cum_b[c]
            err_c = 1 - cum_a[c]
        else:
            c = min(c for c in range(n + 1) if 1 - cum_b[c + 1] <= beta)
            err_t = 1 - cum_b[c + 1]
            err_c = cum_a[c + 1]
        for e, level in ((err_t, beta), (err_c, alpha)):
            assert abs(e - level) > D("1e-12") * level, "an error rate at its level"
        if err_c <= alpha:
            return n, c, err_t, err_c
    return None


def pass_chance_fixed(c, n, p):
    """The report's rule judged after n trials at rate p."""
    terms = exact_pmf_list(n, p) if 0 < p < 1 else [F(1 if k == (0 if p <= 0 else n) else 0) for k in range(n + 1)]
    total = sum((t for k, t in enumerate(terms) if fixed_rule(c, k, n) == "pass"), F(0))
    return D(total.numerator) / D(total.denominator)


def pass_chance_design(a, b, n, cut, p):
    terms = exact_pmf_list(n, p) if 0 < p < 1 else [F(1 if k == (0 if p <= 0 else n) else 0) for k in range(n + 1)]
    total = sum((t for k, t in enumerate(terms) if (k >= cut if b > a else k <= cut)), F(0))
    return D(total.numerator) / D(total.denominator)


# ---------------------------------------------------------------------------
# The cases

def up_ulps(x, count):
    for _ in range(count):
        x = math.nextafter(x, 2.0)
    return x


RATE_PAIRS = [
    (0.25, 0.40),                  # two lines, passing side high
    (0.40, 0.25),                  # two lines, passing side low
    (0.30, 0.33),                  # one line (hiPct = loPct), 510 trials
    (0.33, 0.30),
    (0.2, 0.8),                    # ten trials
    (0.01, 0.04),                  # hiPct 0 below loPct 5: one line that always passes
    (0.0 + 1 / 4.0 + 1 / 7.3, 0.0 + 1 / 3.2 + 1 / 6.9),  # the sample presets' rates
    (0.0 + 1 / 7.2, 0.0 + 1 / 5.2),
    (0.0 + 1 / 5.5, 0.0 + 1 / 4.5),
    (0.5, 0.5001),                 # tens of millions of trials
    (0.3, up_ulps(0.3, 1000)),     # the largest trial count the criterion states
    (up_ulps(0.3, 1000), 0.3),
    (1e-6, 2e-6),                  # rare sub-role
    (0.999, 0.9995),               # nearly always shown
]

TALLIES = [
    (0.25, 0.40, [(0, 0), (6, 6), (7, 7), (0, 12), (0, 13), (12, 30), (9, 30), (8, 30), (10, 29)]),
    (0.40, 0.25, [(7, 7), (0, 13), (12, 30), (7, 30)]),
    (0.30, 0.33, [(170, 510), (150, 510), (160, 500)]),
    (0.01, 0.04, [(0, 90), (1, 100)]),
    (0.5, 0.5001, [(500000, 1000000)]),
    (0.2, 0.8, [(5, 10), (0, 2000), (2000, 2000)]),  # far past the bounds: posterior 0 and 1
    (0.0 + 1 / 4.0 + 1 / 7.3, 0.0 + 1 / 3.2 + 1 / 6.9, [(12, 30), (50, 110)]),
]

CDFS = [
    (10, 0.5, 5), (10, 0.5, 0), (10, 0.5, 9), (30, 0.25, 7), (30, 0.25, 12),
    (510, 0.33, 152), (510, 0.33, 180), (510, 0.3, 100), (1000, 0.001, 5),
    (2147483647, 0.5, 1073741823), (2147483647, 0.5, 1073741823 + 100000),
    (2147483647, 0.5, 1073741823 - 100000), (2147483647, 1e-9, 0), (2147483647, 1e-9, 4),
    (2147483647, 0.999999, 2147481500), (2147483640, 0.3, 644245092),
]


PRIORS = [
    (0.25, 0.40, 0.5, 12, 30), (0.25, 0.40, 0.1, 12, 30), (0.25, 0.40, 0.25, 20, 40),
    (0.25, 0.40, 0.1, 25, 50), (0.25, 0.40, 0.9, 3, 30), (0.25, 0.40, 0.02, 40, 100),
    (0.40, 0.25, 0.25, 5, 40),
    (0.0 + 1 / 4.0 + 1 / 7.3, 0.0 + 1 / 3.2 + 1 / 6.9, 0.1, 50, 110),
]

# (a, b, alpha, beta, maxTrials); maxTrials 0 is the default, 3 x minTrials.
EXACT = [
    (0.01, 0.10, 0.05, 0.10, 0),    # the handbook's plan
    (0.01, 0.10, 0.05, 0.10, 200),
    (0.25, 0.40, 0.05, 0.05, 0),
    (0.40, 0.25, 0.05, 0.05, 0),
    (0.25, 0.40, 0.01, 0.10, 0),
    (0.25, 0.40, 0.05, 0.05, 1),
    (0.2, 0.8, 0.05, 0.05, 0),
    (0.0 + 1 / 4.0 + 1 / 7.3, 0.0 + 1 / 3.2 + 1 / 6.9, 0.05, 0.05, 0),
    (0.30, 0.33, 0.05, 0.05, 0),
    (0.0 + 1 / 4.0 + 1 / 7.3, 0.0 + 1 / 3.2 + 1 / 6.9, 0.01, 0.10, 200),
]

DESIGNS = [
    (0.01, 0.10, 0.05, 0.10),
    (0.25, 0.40, 0.05, 0.05),
    (0.40, 0.25, 0.05, 0.05),
    (0.25, 0.40, 0.01, 0.10),
    (0.2, 0.8, 0.05, 0.05),
    (0.8, 0.2, 0.05, 0.05),
    (0.0 + 1 / 4.0 + 1 / 7.3, 0.0 + 1 / 3.2 + 1 / 6.9, 0.05, 0.05),
    (0.30, 0.33, 0.05, 0.05),
    (0.33, 0.30, 0.05, 0.05),
    (0.0 + 1 / 4.0 + 1 / 7.3, 0.0 + 1 / 3.2 + 1 / 6.9, 0.01, 0.10),
]

OC = [
    (0.25, 0.40, 0.05, 0.05, 0, [0.0, 0.15, 0.25, 0.3, 0.4, 0.5, 1.0]),
    (0.40, 0.25, 0.05, 0.05, 0, [0.0, 0.25, 0.35, 0.5]),
]


def max_trials(a, b, m):
    return m if m else 3 * criterion(a, b)["m"]


def fmt(x):
    if isinstance(x, bool):
        return "1" if x else "0"
    if isinstance(x, D):
        return repr(float(x)) if x != 0 else "0.0"
    return repr(x)


def main():
    out = [l for l in __doc__.strip().splitlines()]
    out = ["# " + l if l else "#" for l in out]
    out.append("# Generated by make_role_stats_cases.py; do not edit by hand.")
    for a, b in RATE_PAIRS:
        c = criterion(a, b)
        out.append(" ".join(["criterion", fmt(a), fmt(b)] + [fmt(c[k]) for k in ("m", "hiPct", "loPct", "upper", "lower")]))
        t = chances(c, c["m"], b)
        u = chances(c, c["m"], a)
        out.append(" ".join(["chances", fmt(a), fmt(b)] + [fmt(x) for x in t + u]))
        out.append(" ".join(["sprt", fmt(a), fmt(b)] + [fmt(x) for x in sprt(a, b)]))
    for a, b, pairs in TALLIES:
        for k, n in pairs:
            llr, verdict, post, fixed, rt, rc = tally(a, b, k, n)
            out.append(" ".join(["tally", fmt(a), fmt(b), str(k), str(n), fmt(llr), verdict, fmt(post), fixed, fmt(rt), fmt(rc)]))
    for n, p, k in CDFS:
        if n <= 1000:
            terms = exact_pmf_list(n, p)
            lo = sum(terms[:k + 1], F(0))
            hi = sum(terms[k + 1:], F(0))
            lo, hi = (D(x.numerator) / D(x.denominator) for x in (lo, hi))
        else:
            bb = BigBinomial(n, p)
            if k + 1 > bb.mean:
                hi = bb.sum_up(k + 1)
                lo = 1 - hi
            else:
                lo = bb.sum_down(k)
                hi = 1 - lo
        out.append(" ".join(["cdf", str(n), fmt(p), str(k), fmt(lo), fmt(hi)]))
    for a, b, prior, k, n in PRIORS:
        post, verdict = posterior(a, b, prior, k, n)
        out.append(" ".join(["prior", fmt(a), fmt(b), fmt(prior), str(k), str(n), fmt(post), verdict]))
    for n, acc, rej in nist_table(0.01, 0.10, 0.05, 0.10, 60):
        out.append(" ".join(["nist", str(n), acc, rej]))
    for a, b, alpha, beta, m in EXACT:
        m = max_trials(a, b, m)
        row = ["exact", fmt(a), fmt(b), fmt(alpha), fmt(beta), str(m)]
        for p in (b, a):
            row += [fmt(x) for x in sprt_exact(a, b, alpha, beta, m, p)]
        out.append(" ".join(row))
    for a, b, alpha, beta in DESIGNS:
        d = design(a, b, alpha, beta)
        row = ["design", fmt(a), fmt(b), fmt(alpha), fmt(beta)]
        row += ["none"] if d is None else [str(d[0]), str(d[1]), fmt(d[2]), fmt(d[3])]
        out.append(" ".join(row))
    for a, b, alpha, beta, m, ps in OC:
        c = criterion(a, b)
        m = max_trials(a, b, m)
        n, cut, _, _ = design(a, b, alpha, beta)
        for p in ps:
            fixed = pass_chance_fixed(c, c["m"], p)
            des = pass_chance_design(a, b, n, cut, p)
            seq = sprt_exact(a, b, alpha, beta, m, p)[0]
            out.append(" ".join(["oc", fmt(a), fmt(b), fmt(alpha), fmt(beta), str(m), fmt(p), fmt(fixed), fmt(des), fmt(seq)]))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "role_stats_cases.txt")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
