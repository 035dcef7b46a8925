"""Writes a release's files into a folder, from a built (and perhaps signed) jumbla.exe and the
sources it was built from: the archive with jumbla.exe, README.txt, RELEASE-NOTES.txt,
LICENSE.txt and THIRD-PARTY-NOTICES.txt, its checksums, the detached signature when there is
one, BUILDINFO.txt, and, given the address the archive will be downloaded from, the licence and
the release notes to put beside it, the Scoop manifest with the file its checkver reads, and the
winget manifests.

  release_files.py [--signature PEM] [--build EXE] [--commit ID] SOURCES JUMBLA_EXE TIME
                   OUT_FOLDER [BASE_URL]
  release_files.py --web-address SOURCES     (prints the program's web address)

--build is jumbla.exe as built, before it was signed; --commit the commit it was built from.

TIME (seconds since 1970) is the time every entry of the archive carries. The archive's bytes
follow from the inputs alone: entries in a fixed order, with fixed times, attributes and
compression, and no extra fields.
"""

import argparse
import hashlib
import io
import json
import pathlib
import re
import shutil
import subprocess
import sys
import textwrap
import time
import zipfile

# The sections of the README for people who only use the program, in this order.
USER_SECTIONS = ["Using it", "One key for a fresh string", "Limits", "First start of a download",
                 "Checking a download", "Where the installers put it", "Removing Jumbla",
                 "Reporting a problem", "Licence"]
DESCRIPTION = "Makes random strings (passwords, codes) from digits and Latin letters"
SETTINGS_FILE = "jumbla.dat"
RELEASE_NOTES_FILE = "RELEASE-NOTES.txt"
LICENSE = "MIT"
PUBLISHER = "The Jumbla developers"
WINGET_ID = "Jumbla.Jumbla"
# The version the community repository's instructions recommend.
WINGET_MANIFEST_VERSION = "1.12.0"
WINGET_MONIKER = "jumbla"
WINGET_TAGS = ["password", "password-generator", "random", "generator", "clipboard", "portable"]
LONG_DESCRIPTION = (
    "Jumbla is a small, fast Windows desktop tool that makes random strings (passwords, codes) "
    "from digits and Latin letters, with the system's cryptographic random generator. Tick what "
    "the string may hold, set its length, press Generate, and copy it; every copy is kept out of "
    "clipboard history. \"jumbla auto\" makes one string with the stored options and copies it "
    "without a window, for a shortcut key. One portable jumbla.exe that imports system DLLs "
    "only, uses no network and writes nothing to the registry.")
# The file that names the latest version, for the Scoop manifest's checkver; it lies at a fixed
# address beside the versions' folders.
LATEST_FILE = "jumbla-latest.txt"
# What the build's bytes depend on, by Debian package: the compiler, linker and runtime, CMake
# (the flags), Python's zlib (the archive's compression) and the signing tool.
TOOLCHAIN_PACKAGES = ["g++-mingw-w64-x86-64-posix", "gcc-mingw-w64-x86-64-posix",
                      "gcc-mingw-w64-base", "binutils-mingw-w64-x86-64", "mingw-w64-x86-64-dev",
                      "mingw-w64-common", "cmake", "make", "python3", "zlib1g", "osslsigncode"]
# Notepad shows long lines whole only when it wraps them; 78 columns fit any window.
TEXT_WIDTH = 78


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


def plain_inline(text):
    """One paragraph's Markdown marks as plain text: names on screen (bold) and commands or file
    names (code) in double quotes, links as their text."""
    def code(found):
        if '"' in found.group(1):
            fail(f"README.md: {found.group(0)} holds a double quote: put it on a line of its own")
        return f'"{found.group(1)}"'

    def name(found):
        # A name that holds quotes of its own reads plainly without more.
        return found.group(1) if '"' in found.group(1) else f'"{found.group(1)}"'

    text = re.sub(r"`([^`]+)`", code, text)
    text = re.sub(r"\*\*(.+?)\*\*", name, text)
    text = re.sub(r"\[([^\]]+)\]\(#[^)]*\)", r"\1", text)
    return re.sub(r"\[([^\]]+)\]\(([^)]+)\)", r"\1 (\2)", text)


def plain_text(markdown):
    """A section of the README as plain text for Notepad: paragraphs and list items wrapped to
    TEXT_WIDTH, code blocks (indented further than their paragraph) kept as they are, indented
    by four."""
    out = []
    block = []  # the lines of the paragraph or list item being read
    indent = ""  # the hanging indent of that list item

    def flush():
        nonlocal block, indent
        if block:
            text = plain_inline(" ".join(line.strip() for line in block))
            marker = re.match(r"(\d+\. |- )", text)
            first = ""
            if marker:
                first = marker.group(1)
                text = text[len(first):]
            out.extend(textwrap.wrap(text, TEXT_WIDTH, initial_indent=first,
                                     subsequent_indent=" " * len(first) if first else indent,
                                     break_long_words=False, break_on_hyphens=False))
        block, indent = [], ""

    item_indent = 0  # where the text of the current list item starts
    for line in markdown.splitlines():
        stripped = line.lstrip(" ")
        depth = len(line) - len(stripped)
        if not stripped:
            flush()
            if out and out[-1] != "":
                out.append("")
        elif line.startswith("|"):
            fail("README.md: a table in a section for README.txt")
        elif depth >= item_indent + 4:
            flush()
            out.append("    " + stripped)
        elif re.match(r"(\d+\. |- )", stripped):
            flush()
            item_indent = depth + len(re.match(r"(\d+\. |- )", stripped).group(1))
            block = [line]
        else:
            if not block and depth == 0:
                item_indent = 0
            block.append(line)
    flush()
    while out and out[-1] == "":
        out.pop()
    return "\n".join(out)


def readme_sections(sources):
    """The README's sections by heading, at any level; each runs to the next heading of its own
    level or above."""
    lines = (sources / "README.md").read_text(encoding="utf-8").splitlines()
    sections = {}
    open_sections = []  # (level, name) of the headings whose sections are still running
    for line in lines:
        heading = re.match(r"(#+) (.+)", line)
        if heading:
            level = len(heading.group(1))
            open_sections = [(lvl, name) for lvl, name in open_sections if lvl < level]
            name = heading.group(2).strip()
            sections[name] = []
            open_sections.append((level, name))
            continue
        for _, name in open_sections:
            sections[name].append(line)
    return sections


def wrapped(text):
    return "\n".join(textwrap.wrap(text, TEXT_WIDTH, break_long_words=False,
                                   break_on_hyphens=False))


def windows_text(text):
    """Text with Windows line ends, as Notepad and the buckets' checks want it."""
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def user_readme(sources, version, address, signed):
    """README.txt: the user's sections of the README as plain text with Windows line ends, after
    a word on whether this jumbla.exe is signed and on the archive's other files."""
    sections = readme_sections(sources)
    if signed:
        signature = ("This jumbla.exe is signed (Authenticode): its Properties name the publisher "
                     "on the tab \"Digital Signatures\" (see \"Checking a download\").")
    else:
        signature = ("This jumbla.exe is not signed: Windows names no publisher for it. Check it "
                     "against SHA256SUMS from the download page (see \"Checking a download\").")
    files = ("Beside it in the archive: RELEASE-NOTES.txt (what is new), LICENSE.txt (Jumbla's "
             "licence) and THIRD-PARTY-NOTICES.txt (the licences of the libraries built into "
             "jumbla.exe).")
    parts = [f"Jumbla {version}\n{address}\n\n{wrapped(signature)}\n\n{wrapped(files)}\n"]
    for name in USER_SECTIONS:
        if name not in sections:
            fail(f'no section "{name}" in README.md')
        # The archive's own name where the README can only say VERSION.
        body = plain_text("\n".join(sections[name])).replace("jumbla-VERSION-",
                                                              f"jumbla-{version}-")
        parts.append(f"{name}\n{'-' * len(name)}\n\n{body}\n")
    return windows_text("\n".join(parts))


def newest_changes(sources, version):
    """The newest section of CHANGELOG.md, which must be this version's, as {heading: Markdown}
    by its "###" headings (what a user meets: the window, the keys, the settings file ...)."""
    text = (sources / "CHANGELOG.md").read_text(encoding="utf-8")
    found = re.search(r"^## (.+)$", text, re.MULTILINE)
    if not found or found.group(1).split()[0] != version:
        fail(f"the newest section of CHANGELOG.md must be this version's, {version}")
    section = re.split(r"^## ", text[found.end():], maxsplit=1, flags=re.MULTILINE)[0]
    parts = re.split(r"^### (.+)$", section, flags=re.MULTILINE)
    return dict(zip(parts[1::2], parts[2::2]))


def release_notes(sources, version, seconds):
    """The newest section of the changelog as plain text for Notepad."""
    day = time.strftime("%Y-%m-%d", time.gmtime(seconds))
    parts = [f"Jumbla {version}: what is new\nReleased {day}\n"]
    for heading, body in newest_changes(sources, version).items():
        parts.append(f"{heading}\n{'-' * len(heading)}\n\n{plain_text(body.strip())}\n")
    return "\n".join(parts)


def change_entries(sources, version):
    """This version's entries of the changelog as plain text, without the title, the date and
    the headings, which a package manager shows beside its own fields."""
    return "\n".join(plain_text(body.strip())
                     for body in newest_changes(sources, version).values())


def build_info(version, seconds, build, commit, signed):
    """BUILDINFO.txt: what a rebuild needs to give the same bytes."""
    def package_version(package):
        run = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                             capture_output=True, text=True)
        return run.stdout if run.returncode == 0 else "not installed"

    when = time.strftime("%Y-%m-%d %H:%M:%S UTC", time.gmtime(seconds))
    lines = [f"Jumbla {version}",
             f"Commit: {commit or 'none (built from a folder that is not a git checkout)'}",
             f"Time: {seconds} ({when}): SOURCE_DATE_EPOCH for a rebuild",
             f"jumbla.exe as built, before any signature: SHA-256 {sha256(build)}",
             f"Signed: {'yes' if signed else 'no'}",
             "Toolchain (Debian 12 packages):"]
    lines += [f"  {package} {package_version(package)}" for package in TOOLCHAIN_PACKAGES]
    return "\n".join(lines) + "\n"


def license_text(sources):
    """LICENSE.txt: the licence with Windows line ends."""
    return windows_text((sources / "LICENSE").read_text(encoding="utf-8"))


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


def latest_address(base_url, version):
    """Where the file naming the latest version goes: beside the versions' folders when BASE_URL
    is this version's folder (it ends in the version), else in BASE_URL itself."""
    base = base_url.rstrip("/")
    parent, last = base.rsplit("/", 1)
    return f"{parent if last == version else base}/{LATEST_FILE}"


def scoop_manifest(version, address, url, archive_hash, latest):
    """The Scoop manifest. Scoop keeps a persisted file in a folder of its own and links it into
    the program's folder; a persisted name that exists nowhere yet would become a folder, so the
    settings file is made empty before the first install (the program reads an empty file as
    nothing stored). checkver reads the latest version from the file at a fixed address; the
    next version's archive has the same address with that version in place of this one, and its
    checksum is in the SHA256SUMS beside it."""
    return {
        "version": version,
        "description": DESCRIPTION,
        "homepage": address,
        "license": LICENSE,
        "notes": [
            f"Jumbla keeps its settings in $persist_dir\\{SETTINGS_FILE}, linked into its folder: "
            "they stay across updates.",
            "\"scoop uninstall --purge jumbla\" removes them too.",
        ],
        "architecture": {"64bit": {"url": url, "hash": archive_hash}},
        "pre_install": f'if (!(Test-Path "$persist_dir\\{SETTINGS_FILE}")) '
                       f'{{ New-Item "$dir\\{SETTINGS_FILE}" -ItemType File | Out-Null }}',
        "bin": "jumbla.exe",
        "shortcuts": [["jumbla.exe", "Jumbla"], ["jumbla.exe", "Jumbla (new string)", "auto"]],
        "persist": SETTINGS_FILE,
        "checkver": {"url": latest, "regex": r"^([\d.]+)"},
        "autoupdate": {
            "architecture": {"64bit": {"url": url.replace(version, "$version")}},
            "hash": {"url": "$baseurl/SHA256SUMS"},
        },
    }


def yaml_text(value):
    """A YAML scalar in double quotes (JSON's string syntax is YAML's)."""
    return json.dumps(value)


def yaml_block(text, indent="  "):
    """A YAML literal block that keeps the text's lines as they are, without a final line end."""
    lines = [f"{indent}{line}" if line else "" for line in text.splitlines()]
    return "|-\n" + "\n".join(lines)


def winget_manifests(version, address, url, archive_hash, copyright, seconds, base, entries):
    """The three winget manifests, (file name, text), for the community repository's layout, each
    opening with the schema header of its type and version. The archive holds the program
    itself, a portable: winget then takes no Scope, installs for the user unless asked for the
    machine, and puts the package's folder on PATH instead of starting the program through a
    link elsewhere, so that jumbla.dat stays beside jumbla.exe. With no link there is no link's
    name to give (PortableCommandAlias): the command is the program's own name. The licence and
    the release notes are the files beside the archive at BASE_URL."""
    def header(kind):
        return ("# Written by scripts/release.sh\n"
                f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{kind}."
                f"{WINGET_MANIFEST_VERSION}.schema.json\n\n")

    common = f"PackageIdentifier: {WINGET_ID}\nPackageVersion: {version}\n"
    end = f"ManifestVersion: {WINGET_MANIFEST_VERSION}\n"
    # Shown after every install: what a user must know, briefly. A machine install's folder is
    # one that only administrators may write.
    installation_notes = (
        f"Settings: {SETTINGS_FILE} beside jumbla.exe under "
        "%LOCALAPPDATA%\\Microsoft\\WinGet\\Packages (--scope machine: "
        "%ProgramFiles%\\WinGet\\Packages, not kept). No Start-menu entry: run jumbla at a new "
        f"prompt. Uninstall keeps {SETTINGS_FILE} unless --purge.")
    tags = "".join(f"  - {tag}\n" for tag in WINGET_TAGS)
    return [
        (f"{WINGET_ID}.yaml",
         header("version") + common + "DefaultLocale: en-US\nManifestType: version\n" + end),
        (f"{WINGET_ID}.installer.yaml",
         header("installer") + common +
         "InstallerType: zip\n"
         "NestedInstallerType: portable\n"
         "NestedInstallerFiles:\n"
         "  - RelativeFilePath: jumbla.exe\n"
         "ArchiveBinariesDependOnPath: true\n"
         "MinimumOSVersion: 10.0.0.0\n"
         "Commands:\n"
         "  - jumbla\n"
         f"ReleaseDate: {time.strftime('%Y-%m-%d', time.gmtime(seconds))}\n"
         "Installers:\n"
         "  - Architecture: x64\n"
         f"    InstallerUrl: {yaml_text(url)}\n"
         f"    InstallerSha256: {archive_hash.upper()}\n"
         "ManifestType: installer\n" + end),
        (f"{WINGET_ID}.locale.en-US.yaml",
         header("defaultLocale") + common +
         "PackageLocale: en-US\n"
         f"Publisher: {yaml_text(PUBLISHER)}\n"
         f"PublisherUrl: {yaml_text(address)}\n"
         "PackageName: Jumbla\n"
         f"PackageUrl: {yaml_text(address)}\n"
         f"License: {LICENSE}\n"
         f"LicenseUrl: {yaml_text(f'{base}/LICENSE.txt')}\n"
         f"Copyright: {yaml_text(copyright)}\n"
         f"ShortDescription: {yaml_text(DESCRIPTION)}\n"
         f"Description: {yaml_text(LONG_DESCRIPTION)}\n"
         f"Moniker: {WINGET_MONIKER}\n"
         f"Tags:\n{tags}"
         f"ReleaseNotes: {yaml_block(entries)}\n"
         f"ReleaseNotesUrl: {yaml_text(f'{base}/{RELEASE_NOTES_FILE}')}\n"
         f"InstallationNotes: {yaml_text(installation_notes)}\n"
         "ManifestType: defaultLocale\n" + end),
    ]


def copyright_line(sources):
    for line in (sources / "LICENSE").read_text(encoding="utf-8").splitlines():
        if line.startswith("Copyright"):
            return line
    fail("no copyright line in LICENSE")


def main(arguments):
    # The program's web address alone, for the signature's "more information" link.
    if len(arguments) == 2 and arguments[0] == "--web-address":
        print(web_address(pathlib.Path(arguments[1])))
        return
    parser = argparse.ArgumentParser(prog="release_files.py")
    parser.add_argument("--signature", type=pathlib.Path,
                        help="the detached signature of jumbla.exe (PEM)")
    parser.add_argument("--build", type=pathlib.Path,
                        help="jumbla.exe as built, before it was signed")
    parser.add_argument("--commit", default="", help="the commit the release was built from")
    parser.add_argument("sources", type=pathlib.Path)
    parser.add_argument("program", type=pathlib.Path)
    parser.add_argument("seconds", type=int)
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("base_url", nargs="?", default="")
    options = parser.parse_args(arguments)
    sources, out, seconds = options.sources, options.out, options.seconds

    version = file_version(sources)
    address = web_address(sources)
    exe = options.program.read_bytes()
    signed = options.signature is not None
    notes = release_notes(sources, version, seconds)
    name = f"jumbla-{version}-win-x64.zip"
    packed = archive([("jumbla.exe", exe),
                      ("README.txt", user_readme(sources, version, address, signed)),
                      (RELEASE_NOTES_FILE, windows_text(notes)),
                      ("LICENSE.txt", license_text(sources)),
                      ("THIRD-PARTY-NOTICES.txt",
                       windows_text((sources / "THIRD-PARTY-NOTICES.txt").read_text(
                           encoding="utf-8")))], seconds)

    out.mkdir(parents=True, exist_ok=True)
    (out / name).write_bytes(packed)
    # The two-space form that sha256sum -c reads; jumbla.exe is checked once it is unpacked.
    sums = f"{sha256(packed)}  {name}\n{sha256(exe)}  jumbla.exe\n"
    print(f"{name}: {len(packed)} bytes, SHA-256 {sha256(packed)}")
    if signed:
        signature = f"jumbla-{version}-signature.pem"
        shutil.copyfile(options.signature, out / signature)
        sums += f"{sha256((out / signature).read_bytes())}  {signature}\n"
    (out / "SHA256SUMS").write_text(sums)
    build = options.build.read_bytes() if options.build else exe
    (out / "BUILDINFO.txt").write_text(build_info(version, seconds, build, options.commit,
                                                  signed))
    if not options.base_url:
        print("No jumbla.json and no winget manifests: they need the address the archive will "
              "be downloaded from (scripts/release.sh BASE_URL).")
        return
    base = options.base_url.rstrip("/")
    url = f"{base}/{name}"
    # The licence and the release notes beside the archive, for the addresses the winget
    # manifest gives them.
    (out / "LICENSE.txt").write_bytes(license_text(sources))
    (out / RELEASE_NOTES_FILE).write_bytes(windows_text(notes))
    latest = latest_address(options.base_url, version)
    (out / LATEST_FILE).write_text(f"{version}\n")
    text = json.dumps(scoop_manifest(version, address, url, sha256(packed), latest), indent=4)
    (out / "jumbla.json").write_bytes(windows_text(text + "\n"))
    print(f"jumbla.json: downloads {url}; {LATEST_FILE} goes to {latest}")
    # The community repository's layout: manifests/<first letter>/<publisher>/<name>/<version>.
    folder = out / "winget" / "manifests" / WINGET_ID[0].lower()
    folder = folder.joinpath(*WINGET_ID.split("."), version)
    folder.mkdir(parents=True)
    for file_name, manifest in winget_manifests(version, address, url, sha256(packed),
                                                  copyright_line(sources), seconds, base,
                                                  change_entries(sources, version)):
        (folder / file_name).write_text(manifest)
    print(f"winget manifests: {folder.relative_to(out)}")


if __name__ == "__main__":
    main(sys.argv[1:])
