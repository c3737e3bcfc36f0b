#!/usr/bin/env python3
"""A separate reference of the BIG-end procedures played one by one.

Takes the sequences and judge-play tables of the plain Slomaga reference
(tests/engine/slomaga_reference.py) and walks them as the test-play listing
reads them: the sequence from its first play, endlessly, the credit falling by
each play's code, the two payout thresholds of each play, and the displays whose
judge play it is. It writes the table that plays_test.cpp checks:

    python3 tests/report/plays_reference.py > tests/data/report/plays_reference.txt

A row holds the inputs A sT sC J M, then one play as the JSON line of
`reelbo-report --plays`.

With --readings it writes what single credit readings tell instead:

    python3 tests/report/plays_reference.py --readings > tests/data/report/readings_reference.txt

A row holds A sT sC J M, the variant, the play, the display read when its bet was
complete, the verdict and the display's judge play when that is later (else 0).
A display within the play's judge CR range is a judge play ("judge"): under the
target value the counter stands short of its pace and under the compared value
not, so what the play shows tells the two apart. Any other display ("notYet")
finds both counters on the same side, and the play tells nothing.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine"))
from slomaga_reference import variant  # noqa: E402


def plays(a, sT, sC, J, M, drop, n):
    text, _, table = variant(a, sT, sC, J, M, drop)
    head, cycle = text.split("|")
    seq = [int(x) for x in head + cycle]
    prefix = len(head)
    credit = J if drop else 50
    for i in range(1, n + 1):
        k = seq[i - 1] if i - 1 < prefix else seq[prefix + (i - 1 - prefix) % len(cycle)]
        credit -= k
        t = (a + 3 * i * sT - 1) // a
        c = (a + 3 * i * sC - 1) // a
        judged = c < t
        yield {
            "procedure": "drop" if drop else "keep",
            "play": i,
            "med": 3 - k,
            "bet": k,
            "judgeCr": [credit + c, credit + t - 1] if judged else None,
            "judgeStartFor": [d for d in range(51) if judged and table[d] == i],
        }


# (A, sT, sC, J, M, plays): both variants of each. The default inputs far enough for
# the mark of display 31 (play 193); MAX-BET fixed; judge CR 1 and 50; a keep variant
# whose BET-button plays carry judge CR ranges and shared judge plays; a cycle of one
# play; a two-kind cycle.
CASES = [
    (256, 100, 97, 30, -1, 200),
    (256, 100, 97, 30, 5, 40),
    (256, 100, 97, 1, -1, 40),
    (256, 100, 97, 50, -1, 40),
    (100, 43, 38, 30, -1, 30),
    (150, 100, 97, 30, -1, 40),
    (256, 99, 98, 30, -1, 100),
]


def reading(play, table, display):
    low_high = play["judgeCr"]
    judge = low_high is not None and low_high[0] <= display <= low_high[1]
    later = table[display] if table[display] > play["play"] else 0
    return ("judge" if judge else "notYet"), later


# The readings: of every case's first plays, the displays at and beside the ends of
# each judge CR range, and J.
READING_PLAYS = 30


def readings():
    print("# A sT sC J M variant play display verdict from; written by tests/report/plays_reference.py --readings")
    for a, sT, sC, J, M, n in CASES:
        for drop in (True, False):
            _, _, table = variant(a, sT, sC, J, M, drop)
            for p in plays(a, sT, sC, J, M, drop, min(n, READING_PLAYS)):
                shown = {J}
                if p["judgeCr"] is not None:
                    low, high = p["judgeCr"]
                    shown |= {low - 1, low, high, high + 1}
                for d in sorted(x for x in shown if 0 <= x <= 50):
                    verdict, later = reading(p, table, d)
                    print(a, sT, sC, J, M, p["procedure"], p["play"], d, verdict, later)


def main():
    if sys.argv[1:] == ["--readings"]:
        readings()
        return
    print("# A sT sC J M play; written by tests/report/plays_reference.py")
    for a, sT, sC, J, M, n in CASES:
        for drop in (True, False):
            for p in plays(a, sT, sC, J, M, drop, n):
                print(a, sT, sC, J, M, json.dumps(p, separators=(",", ":")))


if __name__ == "__main__":
    main()
