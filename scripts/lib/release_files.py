"""Writes a release's files into a folder, from a built jumbla.exe and the sources it was built
from: the archive with jumbla.exe and README.txt, its checksums, and, given the address the
archive will be downloaded from, the Scoop manifest.

  release_files.py SOURCES JUMBLA_EXE TIME OUT_FOLDER [BASE_URL]

TIME (seconds since 1970) is the time every entry of the archive carries. The archive's bytes
follow from the inputs alone: entries in a fixed order, with fixed times, attributes and
compression, and no extra fields.
"""

import hashlib
import io
import json
import pathlib
import re
import sys
import time
import zipfile

# The sections of the README for people who only use the program, in this order.
USER_SECTIONS = ["Using it", "One key for a fresh string", "Limits"]
DESCRIPTION = "Makes random strings (passwords, codes) from digits and Latin letters"
SETTINGS_FILE = "jumbla.dat"


def fail(message):
    sys.exit(f"release_files.py: {message}")


def file_version(sources):
    """The file version of the version record, as in 1.6.0.29."""
    script = (sources / "resources" / "jumbla.rc").read_text(encoding="utf-8")
    found = re.search(r"^\s*FILEVERSION\s+(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*$", script,
                      re.MULTILINE)
    if not found:
        fail("no FILEVERSION in resources/jumbla.rc")
    return ".".join(found.groups())


def web_address(sources):
    """The program's web address, as the window shows it."""
    header = (sources / "window" / "WebAddress.h").read_text(encoding="utf-8")
    found = re.search(r'WebAddress\[\]\s*=\s*L"([^"]+)"', header)
    if not found:
        fail("no WebAddress in window/WebAddress.h")
    return found.group(1)


def plain_text(markdown):
    """The README's Markdown as plain text: no emphasis marks and no code quotes."""
    return re.sub(r"\*\*(.+?)\*\*", r"\1", markdown).replace("`", "")


def user_readme(sources, version, address):
    """README.txt: the user's sections of the README, as plain text with Windows line ends."""
    lines = (sources / "README.md").read_text(encoding="utf-8").splitlines()
    sections = {}
    name = None
    for line in lines:
        if line.startswith("## "):
            name = line[3:].strip()
            sections[name] = []
        elif line.startswith("# "):
            name = None
        elif name is not None:
            sections[name].append(line)
    parts = [f"Jumbla {version}\n{address}\n"]
    for name in USER_SECTIONS:
        if name not in sections:
            fail(f'no section "{name}" in README.md')
        body = "\n".join(sections[name]).strip("\n")
        parts.append(f"{name}\n{'-' * len(name)}\n\n{plain_text(body)}\n")
    return "\n".join(parts).replace("\n", "\r\n").encode("utf-8")


def archive(entries, seconds):
    """A zip archive of (name, bytes) entries, each dated with the time in UTC, whatever the
    machine's time zone (zip times are local times without a zone)."""
    date_time = time.gmtime(seconds)[:6]
    if date_time[0] < 1980:
        fail("a zip archive cannot hold times before 1980")
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as zip_file:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # made on MS-DOS-like systems: attributes are DOS attributes
            # The archive mark alone, as Windows packs a plain file: not read-only, hidden or system.
            info.external_attr = 0x20
            zip_file.writestr(info, data, compresslevel=9)
    return buffer.getvalue()


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def manifest(version, address, url, archive_hash):
    """The Scoop manifest. Scoop keeps a persisted file in a folder of its own and links it into
    the program's folder; a persisted name that exists nowhere yet would become a folder, so the
    settings file is made empty before the first install (the program reads an empty file as
    nothing stored)."""
    return {
        "version": version,
        "description": DESCRIPTION,
        "homepage": address,
        "architecture": {"64bit": {"url": url, "hash": archive_hash}},
        "pre_install": f'if (!(Test-Path "$persist_dir\\{SETTINGS_FILE}")) '
                       f'{{ New-Item "$dir\\{SETTINGS_FILE}" -ItemType File | Out-Null }}',
        "bin": "jumbla.exe",
        "persist": SETTINGS_FILE,
    }


def main(arguments):
    if len(arguments) not in (4, 5):
        fail("usage: release_files.py SOURCES JUMBLA_EXE TIME OUT_FOLDER [BASE_URL]")
    sources, program, seconds, out = (pathlib.Path(arguments[0]), pathlib.Path(arguments[1]),
                                      arguments[2], pathlib.Path(arguments[3]))
    base_url = arguments[4] if len(arguments) == 5 else ""

    version = file_version(sources)
    address = web_address(sources)
    exe = program.read_bytes()
    name = f"jumbla-{version}-win-x64.zip"
    packed = archive([("jumbla.exe", exe), ("README.txt", user_readme(sources, version, address))],
                     int(seconds))

    out.mkdir(parents=True, exist_ok=True)
    (out / name).write_bytes(packed)
    # The two-space form that sha256sum -c reads; jumbla.exe is checked once it is unpacked.
    (out / "SHA256SUMS").write_text(f"{sha256(packed)}  {name}\n{sha256(exe)}  jumbla.exe\n")
    print(f"{name}: {len(packed)} bytes, SHA-256 {sha256(packed)}")
    if base_url:
        url = f"{base_url.rstrip('/')}/{name}"
        text = json.dumps(manifest(version, address, url, sha256(packed)), indent=4)
        (out / "jumbla.json").write_text(text + "\n")
        print(f"jumbla.json: downloads {url}")
    else:
        print("No jumbla.json: the manifest needs the address the archive will be downloaded "
              "from (scripts/release.sh BASE_URL).")


if __name__ == "__main__":
    main(sys.argv[1:])
