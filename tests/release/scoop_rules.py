"""Scoop's checks of a manifest file, as a bucket runs them: its JSON schema (schema.json of
Scoop's own repository) and the file rules of its bucket tests (test/Scoop-00File.Tests.ps1);
and what its bots do with the manifest: checkver's regex on the page it names (bin/checkver.ps1)
and autoupdate's search for the archive's checksum in a checksum file (lib/autoupdate.ps1).
"""

import json
import pathlib
import re

import jsonschema

SCHEMA = pathlib.Path(__file__).resolve().parent / "schemas" / "scoop.schema.json"


def file_errors(data):
    """The bucket's file rules: no byte order mark, a final line end, CR LF line ends only, no
    trailing white space, and spaces alone as indentation."""
    errors = []
    if data.startswith(b"\xef\xbb\xbf"):
        errors.append("a UTF-8 byte order mark")
    text = data.decode("utf-8")
    if text and not text.endswith("\n"):
        errors.append("no line end at the end")
    if any(re.search(r"\r|\n", line) for line in re.split(r"\r\n", text)):
        errors.append("a line end that is not CR LF")
    for number, line in enumerate(text.splitlines(), 1):
        if re.search(r"\s+$", line):
            errors.append(f"trailing white space on line {number}")
        if not re.match(r"^[ ]*(\S|$)", line):
            errors.append(f"a tab in the indentation of line {number}")
    return errors


def schema_errors(manifest):
    validator = jsonschema.Draft7Validator(json.loads(SCHEMA.read_text(encoding="utf-8")),
                                           format_checker=jsonschema.FormatChecker())
    return [f"{'/'.join(map(str, e.path))}: {e.message}" for e in validator.iter_errors(manifest)]


def checkver(manifest, page):
    """The version that checkver reads from the page at checkver.url with checkver.regex: the
    first match's group 1, else its group "version" (.NET regexes; these read alike in Python)."""
    rule = manifest["checkver"]
    found = re.search(rule.get("regex") or rule.get("re"), page)
    if not found:
        return None
    return found.group(1) if found.re.groups else found.groupdict().get("version")


def checksum_in_file(text, basename):
    """The checksum that autoupdate takes from a checksum file for an archive name, when the
    manifest gives no pattern of its own: a file that is only a checksum, else the checksum on
    the archive's line (PowerShell's -match: the first match, case-insensitive)."""
    whole = re.search(r"^\s*([a-fA-F0-9]+)\s*$", text, re.IGNORECASE)
    if whole:
        return whole.group(1)
    name = re.escape(basename)
    found = re.search(rf"([a-fA-F0-9]{{32,128}})[\x20\t]+.*{name}(?:\s|$)|"
                      rf"{name}[\x20\t]+.*?([a-fA-F0-9]{{32,128}})", text, re.IGNORECASE)
    # $matches[1]: the second form leaves it empty, and then the bots find no checksum.
    return found.group(1).lower() if found and found.group(1) else None
