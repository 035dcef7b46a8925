#!/usr/bin/env python3
"""Fails on a catch, in the program's own code, of a standard exception class that the runtime's
stand-ins (app/SlimRuntime.cpp) raise as a class of their own: such a catch never sees the
library's errors. Comments, string and character literals are passed over.

usage: check_library_catches.py SOURCE_FOLDER WRAPPED_HELPER...
WRAPPED_HELPER: the link names of the runtime's helpers that the stand-ins replace.
"""
import pathlib
import re
import sys

PROGRAM_FOLDERS = ("app", "generator", "settings", "window", "platform")
SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp"}

# A throw helper that carries a message takes a C string ("PKc", and "z" after it for a format
# with arguments): its stand-in raises the stand-ins' own class. The others raise the standard's.
MESSAGE_HELPER = re.compile(r"_ZSt\d+__throw_(\w+?)(?:_fmt)?PKcz?")

RAW_STRING_PREFIXES = {"R", "LR", "uR", "UR", "u8R"}


def replaced_classes(helpers):
    return sorted({m.group(1) for h in helpers if (m := MESSAGE_HELPER.fullmatch(h))})


def word_before(text, i):
    start = i
    while start > 0 and (text[start - 1].isalnum() or text[start - 1] == "_"):
        start -= 1
    return text[start:i]


def ends_literal(text, i):
    """Where the literal that opens at text[i] (a quote) ends."""
    quote = text[i]
    if quote == '"' and word_before(text, i) in RAW_STRING_PREFIXES:
        opening = text.find("(", i)
        closing = text.find(")" + text[i + 1 : opening] + '"', opening)
        return len(text) if opening < 0 or closing < 0 else closing + opening - i + 1
    j = i + 1
    while j < len(text) and text[j] not in (quote, "\n"):
        j += 2 if text[j] == "\\" else 1
    return min(j + 1, len(text))


def is_digit_separator(text, i):
    """Whether the quote at text[i] separates the digits of a number, as in 1'000."""
    start = i
    while start > 0 and (text[start - 1].isalnum() or text[start - 1] in "_'."):
        start -= 1
    return start < i and text[start].isdigit()


def code_only(text):
    """The text with its comments and literals blanked out, each line where it was."""
    pieces = []
    i = 0
    while i < len(text):
        if text.startswith("//", i):
            end = text.find("\n", i)
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = -1 if end < 0 else end + 2
        elif text[i] == '"' or (text[i] == "'" and not is_digit_separator(text, i)):
            end = ends_literal(text, i)
        else:
            pieces.append(text[i])
            i += 1
            continue
        end = len(text) if end < 0 else end
        pieces.append(re.sub(r"[^\n]", " ", text[i:end]))
        i = end
    return "".join(pieces)


def main(arguments):
    if len(arguments) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = pathlib.Path(arguments[0])
    classes = replaced_classes(arguments[1:])
    files = sorted(
        path
        for folder in PROGRAM_FOLDERS
        for path in (root / folder).rglob("*")
        if path.suffix in SOURCE_SUFFIXES and path.is_file()
    )
    if not classes or not files:
        print("nothing to check: no helper with a message, or no source file", file=sys.stderr)
        return 2
    catch = re.compile(
        r"\bcatch\s*\(\s*(?:(?:const|volatile)\s+)*(?:::\s*)?(?:std\s*::\s*)?("
        + "|".join(classes)
        + r")\b"
    )
    found = 0
    for path in files:
        code = code_only(path.read_text(encoding="utf-8"))
        for match in catch.finditer(code):
            line = code.count("\n", 0, match.start()) + 1
            print(
                f"{path.relative_to(root)}:{line}: catch of std::{match.group(1)}, which never "
                "sees the library's errors: catch std::exception (platform/system/Exception.h)"
            )
            found += 1
    print(f"{len(files)} files checked for a catch of std::{', std::'.join(classes)}: {found} found")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
