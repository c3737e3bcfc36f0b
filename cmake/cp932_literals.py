#!/usr/bin/env python3
"""Copies a C++ source file, writing every non-ASCII character that code page 932 can
encode as octal escapes of its CP932 bytes. Compilers without an execution character
set option (Emscripten's clang) then emit the same Shift-JIS string bytes as GCC with
-fexec-charset=CP932. Characters CP932 lacks (only in comments) stay as they are.

usage: cp932_literals.py SOURCE DESTINATION
"""
import os
import sys


def escape(text):
    out = []
    for ch in text:
        if ord(ch) < 0x80:
            out.append(ch)
            continue
        try:
            raw = ch.encode("cp932")
        except UnicodeEncodeError:
            out.append(ch)
            continue
        out.append("".join("\\%03o" % b for b in raw))
    return "".join(out)


def main():
    source, destination = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        text = escape(f.read())
    os.makedirs(os.path.dirname(destination), exist_ok=True)
    old = None
    if os.path.exists(destination):
        with open(destination, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(destination, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
