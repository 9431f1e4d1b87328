#!/usr/bin/python3
"""Checks a language library with pefile against its text-table source.

usage: read_pe_strings.py LIBRARY.dll SOURCE.txt LANGUAGE_ID
Reads every RT_STRING entry with pefile (an independent PE reader) and compares the
strings, string for string, with the source; every resource data entry must carry code
page 1252 and the given language. Prints each difference; exit 0 when there is none.
"""
import sys

import pefile


def read_source(path):
    texts = {}
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            line = line.rstrip("\n").rstrip("\r")
            if not line.strip() or line.startswith("#"):
                continue
            number, text = line.split("\t", 1)
            out, i = [], 0
            while i < len(text):
                if text[i] == "\\":
                    out.append("\n" if text[i + 1] == "n" else "\\")
                    i += 2
                else:
                    out.append(text[i])
                    i += 1
            if out:
                texts[int(number)] = "".join(out)
    return texts


def main():
    library, source, language = sys.argv[1], sys.argv[2], int(sys.argv[3])
    pe = pefile.PE(library)
    problems = []
    if pe.FILE_HEADER.Machine != 0x14C or pe.OPTIONAL_HEADER.Magic != 0x10B:
        problems.append("not a PE32 image")
    if not pe.FILE_HEADER.Characteristics & 0x2000:
        problems.append("not marked as a DLL")
    strings = {}
    for rtype in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if rtype.id != pefile.RESOURCE_TYPE["RT_STRING"]:
            problems.append("unexpected resource type %r" % rtype.id)
            continue
        for block in rtype.directory.entries:
            for lang in block.directory.entries:
                if lang.data.struct.CodePage != 1252:
                    problems.append("block %d: code page %d" % (block.id, lang.data.struct.CodePage))
                if lang.id != language:
                    problems.append("block %d: language %d" % (block.id, lang.id))
            strings.update(block.directory.strings)
    expected = read_source(source)
    for k in sorted(set(strings) | set(expected)):
        if strings.get(k) != expected.get(k):
            problems.append("string %d: library %r, source %r" % (k, strings.get(k), expected.get(k)))
    for p in problems:
        print(p)
    print("%d strings compared" % len(expected))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
