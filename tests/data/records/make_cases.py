#!/usr/bin/env python3
"""Writes the table of good and bad records files that the command line's, the core's and
the page's tests walk: good/*.json are read, bad/*.json refused with what bad/expected.txt
says. Files named canonical-*.json are the exact bytes the program writes for what they
hold (JSON with two-space indentation, as json.dumps writes it here).
Run from this folder: python3 make_cases.py"""
import json
import os


def rec(**kw):
    r = {"id": "a1", "created": "2026-12-20T10:00:00.000Z", "name": "123番台", "entry": "サンプル機A設定6",
         "manual": None, "method": "slomaga", "variant": "drop",
         "readings": [{"play": 24, "display": 30, "verdict": "judge"}], "tally": "0110"}
    for k, v in kw.items():
        if v == "DELETE":
            del r[k]
        else:
            r[k] = v
    return r


def doc(records=None, **kw):
    d = {"format": "reelbo-records", "version": 2, "ini": "W10NCg==", "presetFile": None,
         "priors": {"サンプル機A設定5": "12.5", "サンプル機A設定6": "10"},
         "records": records if records is not None else [rec()]}
    d.update(kw)
    return d


def pretty(d):
    return json.dumps(d, ensure_ascii=False, indent=2) + "\n"


def write(path, text):
    with open(path, "wb") as f:
        f.write(text.encode("utf-8") if isinstance(text, str) else text)


def deep(n):
    return "[" * n + "]" * n


os.makedirs("good", exist_ok=True)
os.makedirs("bad", exist_ok=True)

# --- Good files ---
write("good/canonical-example.json", pretty(doc()))
write("good/canonical-empty.json", pretty({"format": "reelbo-records", "version": 2, "ini": None, "presetFile": None,
                                           "priors": {}, "records": []}))
# Manual input; two records of one id that differ (in conflict), in the order of their text.
write("good/canonical-conflict-manual.json", pretty(doc(priors={}, records=[
    rec(id="b2", name="", entry=None, manual={"add": 256, "target": 100, "compared": 97}, variant=None, readings=[],
        tally=""),
    dict(rec(id="c5", tally="0111"), conflict=True),
    dict(rec(id="c5", tally="011", variant="keep", readings=[{"play": 1, "display": 0, "verdict": "notYet"},
                                                              {"play": 30, "display": 29, "verdict": "judge"}]),
         conflict=True),
])))
v1 = doc(version=1, records=[rec(readings=[{"play": 24, "display": 30, "verdict": "target"},
                                           {"play": 25, "display": 29, "verdict": "compared"}])])
del v1["priors"]
write("good/version-1.json", pretty(v1))
write("good/unknown-members-and-order.json", json.dumps(
    {"future": {"x": [1, 2, {"y": None}]}, "records": [dict(rec(tally="1"), extra=[[[]]])], "priors": None,
     "presetFile": "AAAA", "ini": None, "version": 2, "format": "reelbo-records"}, ensure_ascii=False))
write("good/byte-order-mark.json", b"\xef\xbb\xbf" + pretty(doc()).encode())
# Escapes, a surrogate pair, and whole numbers written in other ways.
write("good/escapes-and-numbers.json",
      '{"format":"reelbo-records","version":2.0,"ini":null,"presetFile":null,"priors":{"\\u30b5\\ud83c\\udfb0":".5"},'
      '"records":[{"id":"a1","created":"2026-12-20T10:00:00.000Z","name":"a\\"b\\\\c\\n\\u0001\\ud83c\\udfb0\\/",'
      '"entry":null,"manual":{"add":2.56e2,"target":100.0,"compared":-0},"method":"slogai","variant":null,'
      '"readings":[{"play":2.4E+1,"display":0,"verdict":"notYet"}],"tally":""}]}')
write("good/deep-unknown-member.json",
      '{"format":"reelbo-records","version":2,"ini":null,"presetFile":null,"records":[],"deep":' + deep(50000) + "}")

# --- Bad files, and what is wrong with them ---
expected = {}
good = doc()


def bad(name, text, says, says_ja):
    write("bad/" + name + ".json", text if isinstance(text, (str, bytes)) else pretty(text))
    expected[name] = (says, says_ja)


def without(d, key):
    d = dict(d)
    del d[key]
    return d


NOT_JSON = ("not a JSON text", "JSONではありません")
bad("not-json-cut", pretty(good)[:200], *NOT_JSON)
bad("not-json-trailing-comma", pretty(good).replace('"tally": "0110"', '"tally": "0110",'), *NOT_JSON)
bad("not-json-two-values", pretty(good) + "{}", *NOT_JSON)
bad("not-json-empty", "", *NOT_JSON)
bad("not-json-lone-surrogate", pretty(good).replace("123番台", "\\ud800"), *NOT_JSON)
bad("not-json-control-character", pretty(good).replace("123番台", "1\t2"), *NOT_JSON)
bad("not-utf8", pretty(good).encode().replace("123番台".encode(), b"\x83\x65"), "not UTF-8", "UTF-8ではありません")
bad("not-utf8-encoded-surrogate", pretty(good).encode().replace("123番台".encode(), b"\xed\xa0\x80"), "not UTF-8",
    "UTF-8ではありません")
FOREIGN = ("not a records file", "リール坊の記録ファイルではありません")
bad("foreign-format", {"format": "other", "version": 2, "records": []}, *FOREIGN)
bad("foreign-array", "[1, 2]", *FOREIGN)
bad("foreign-deep-array", deep(50000), *FOREIGN)
bad("version-3", dict(good, version=3), "format version 3 is not known", "版3）")
bad("version-0", dict(good, version=0), "format version 0 is not known", "版0）")
bad("version-fraction", dict(good, version=1.5), "format version 1.5 is not known", "版1.5）")
bad("version-text", dict(good, version="2"), "no format version", "（形式の版）")
bad("version-missing", without(good, "version"), "no format version", "（形式の版）")
SETTINGS = ("the settings or the preset file", "（設定）")
bad("ini-not-base64", dict(good, ini="not base64!"), *SETTINGS)
bad("ini-missing", without(good, "ini"), *SETTINGS)
bad("preset-file-number", dict(good, presetFile=5), *SETTINGS)
bad("priors-list", dict(good, priors=[]), "priors not an object", "（事前確率）")
PRIOR = "a prior not of a percent between 0 and 100: "
bad("prior-100", dict(good, priors={"A": "100"}), PRIOR + '"100"', "（事前確率）")
bad("prior-0", dict(good, priors={"A": "0"}), PRIOR + '"0"', "（事前確率）")
bad("prior-number", dict(good, priors={"A": 10}), PRIOR + "10", "（事前確率）")
bad("prior-sign", dict(good, priors={"A": "+5"}), PRIOR + '"+5"', "（事前確率）")
bad("prior-empty-entry", dict(good, priors={"": "10"}), PRIOR + '"10"', "（事前確率）")
bad("prior-deep", '{"format":"reelbo-records","version":2,"ini":null,"presetFile":null,"priors":{"A":' + deep(50000) +
    '},"records":[]}', PRIOR + "[[[[[[[[", "（事前確率）")
bad("records-object", dict(good, records={}), "no list of records", "（記録）")
bad("records-missing", without(good, "records"), "no list of records", "（記録）")


def bad_record(name, record, says):
    bad(name, dict(good, records=[rec(id="a0"), record]), "record 2: " + says, "（2件目の記録）")


bad_record("record-created-yesterday", rec(created="yesterday"), "no valid created time")
bad_record("record-method-x", rec(method="x"), "no valid method")
bad_record("record-variant-sideways", rec(variant="sideways"), "no valid variant")
bad_record("record-readings-none", rec(readings="none"), "no readings")
bad_record("record-id-upper", rec(id="A1"), "no valid id")
bad_record("record-id-long", rec(id="a" * 65), "no valid id")
bad_record("record-name-missing", rec(name="DELETE"), "no name")
bad_record("record-entry-number", rec(entry=5), "no entry")
bad_record("record-manual-negative", rec(entry=None, manual={"add": -1, "target": 100, "compared": 97}),
           "no valid manual values")
bad_record("record-manual-missing", rec(manual="DELETE"), "no valid manual values")
bad_record("record-reading-verdict", rec(readings=[{"play": 1, "display": 3, "verdict": "x"}]), "a malformed reading")
bad_record("record-reading-fraction", rec(readings=[{"play": 1.5, "display": 3, "verdict": "judge"}]),
           "a malformed reading")
bad_record("record-reading-beyond-2-53", rec(readings=[{"play": 2 ** 53, "display": 3, "verdict": "judge"}]),
           "a malformed reading")
bad_record("record-tally-x", rec(tally="01x0"), "no valid tally")
bad_record("record-tally-missing", rec(tally="DELETE"), "no valid tally")
bad_record("record-not-object", [rec()], "not an object")

with open("bad/expected.txt", "w", encoding="utf-8") as f:
    f.write("# file\twhat the command line says (a part)\twhat the page says (a part)\n")
    for name in sorted(expected):
        f.write(f"{name}.json\t{expected[name][0]}\t{expected[name][1]}\n")
