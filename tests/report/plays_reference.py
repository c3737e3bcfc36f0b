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


def main():
    print("# A sT sC J M play; written by tests/report/plays_reference.py")
    for a, sT, sC, J, M, n in CASES:
        for drop in (True, False):
            for p in plays(a, sT, sC, J, M, drop, n):
                print(a, sT, sC, J, M, json.dumps(p, separators=(",", ":")))


if __name__ == "__main__":
    main()
