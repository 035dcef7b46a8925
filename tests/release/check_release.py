"""Checks a release folder made by scripts/release.sh against the jumbla.exe of the build, and
lists the archive's entries.

  check_release.py [--ca CA_PEM] BUILD DIST JUMBLA_EXE TIME [BASE_URL]

BUILD is the build folder JUMBLA_EXE was linked in: its link is run again for the link map.
TIME is the time the entries must carry (seconds since 1970). With BASE_URL the folder must hold
the manifests for that address; without it, none. With --ca the release must be signed by a
certificate of that authority; JUMBLA_EXE is then the unsigned build, made elsewhere.
"""

import argparse
import hashlib
import json
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

import yaml

import scoop_rules
import winget_rules

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts" / "lib"))
import third_party_notices  # noqa: E402  (the link map, made as the release makes it)

_parser = argparse.ArgumentParser()
_parser.add_argument("--ca", type=pathlib.Path)
_parser.add_argument("build", type=pathlib.Path)
_parser.add_argument("dist", type=pathlib.Path)
_parser.add_argument("exe", type=pathlib.Path)
_parser.add_argument("time", type=int)
_parser.add_argument("base_url", nargs="?")
_options = _parser.parse_args()
BUILD = _options.build
DIST = _options.dist
EXE = _options.exe.read_bytes()
TIME = _options.time
BASE_URL = _options.base_url
CA = _options.ca
LICENSE = (ROOT / "LICENSE").read_text(encoding="utf-8")
NOTICES = (ROOT / "THIRD-PARTY-NOTICES.txt").read_text(encoding="utf-8")
ENTRIES = ["jumbla.exe", "README.txt", "RELEASE-NOTES.txt", "LICENSE.txt",
           "THIRD-PARTY-NOTICES.txt"]


def program_version(exe):
    """The file version in the program's own version record (VS_FIXEDFILEINFO)."""
    at = exe.find(struct.pack("<I", 0xFEEF04BD))
    most, least = struct.unpack_from("<II", exe, at + 8)
    return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"


VERSION = program_version(EXE)
ARCHIVE = f"jumbla-{VERSION}-win-x64.zip"
SIGNATURE = f"jumbla-{VERSION}-signature.pem"
URL = f"{BASE_URL.rstrip('/')}/{ARCHIVE}" if BASE_URL else None


# The manifests are written only for a release that knows where it will be downloaded from.
needs_manifests = unittest.skipIf(BASE_URL is None, "no BASE_URL: the release has no manifests")


def archive_hash():
    return hashlib.sha256((DIST / ARCHIVE).read_bytes()).hexdigest()


def packed_exe():
    with zipfile.ZipFile(DIST / ARCHIVE) as archive:
        return archive.read("jumbla.exe")


def archive_text(name):
    with zipfile.ZipFile(DIST / ARCHIVE) as archive:
        return archive.read(name).decode("utf-8")


def commit():
    """The commit the release folder's checkout is at, or None outside a git checkout."""
    folder = DIST.parent
    top = subprocess.run(["git", "-C", folder, "rev-parse", "--show-toplevel"],
                         capture_output=True, text=True)
    if top.returncode != 0 or pathlib.Path(top.stdout.strip()) != folder.resolve():
        return None
    return subprocess.run(["git", "-C", folder, "rev-parse", "HEAD"], capture_output=True,
                          text=True, check=True).stdout.strip()


class Release(unittest.TestCase):
    def test_folder_holds_the_release_alone(self):
        expected = {ARCHIVE, "SHA256SUMS", "BUILDINFO.txt"}
        if BASE_URL:
            expected |= {"jumbla.json", "jumbla-latest.txt", "LICENSE.txt", "RELEASE-NOTES.txt",
                         "winget"}
        if CA:
            expected.add(SIGNATURE)
        self.assertEqual({path.name for path in DIST.iterdir()}, expected)

    def test_checksums_name_the_archive_the_exe_in_it_and_the_signature(self):
        sums = (f"{archive_hash()}  {ARCHIVE}\n"
                f"{hashlib.sha256(packed_exe()).hexdigest()}  jumbla.exe\n")
        if CA:
            sums += f"{hashlib.sha256((DIST / SIGNATURE).read_bytes()).hexdigest()}  {SIGNATURE}\n"
        self.assertEqual((DIST / "SHA256SUMS").read_text(), sums)

    def test_exe_fits_in_256_kib(self):
        print(f"\njumbla.exe: {len(EXE)} bytes")
        self.assertLessEqual(len(EXE), 256 * 1024)

    def test_archive_entries(self):
        with zipfile.ZipFile(DIST / ARCHIVE) as archive:
            entries = archive.infolist()
            print(f"\n{ARCHIVE}: {(DIST / ARCHIVE).stat().st_size} bytes")
            for entry in entries:
                print(f"  {entry.filename:24} {entry.file_size:8} bytes "
                      f"{'%04d-%02d-%02d %02d:%02d:%02d' % entry.date_time}")
            self.assertEqual([entry.filename for entry in entries], ENTRIES)
            if CA is None:
                self.assertEqual(archive.read("jumbla.exe"), EXE)
            # Zip times have two-second steps; the commit's time is read in UTC.
            when = time.gmtime(TIME - TIME % 2)[:6]
            for entry in entries:
                with self.subTest(entry=entry.filename):
                    self.assertEqual(entry.date_time, when)
                    self.assertEqual(entry.extra, b"")  # no user, no other times
                    self.assertEqual(entry.compress_type, zipfile.ZIP_DEFLATED)
            self.assertEqual(len({(entry.create_system, entry.external_attr) for entry in entries}),
                             1, "every entry has the same attributes")
        for name in ENTRIES[1:]:
            with self.subTest(entry=name):
                text = archive_text(name)
                bare = text.replace("\r\n", "")
                self.assertFalse("\r" in bare or "\n" in bare,
                                 "a line ends otherwise than with CR LF")
                self.assertTrue(text.endswith("\r\n"))
        self.assertEqual(archive_text("LICENSE.txt"), LICENSE.replace("\n", "\r\n"))
        self.assertEqual(archive_text("THIRD-PARTY-NOTICES.txt"), NOTICES.replace("\n", "\r\n"))

    def test_licence_is_mit_and_names_the_version_records_holder(self):
        self.assertTrue(LICENSE.startswith("MIT License\n"))
        line = next(line for line in LICENSE.splitlines() if line.startswith("Copyright"))
        # The version record writes (C) where the licence has (c).
        self.assertIn(line.replace("(c)", "(C)").encode("utf-16-le"), EXE)

    def test_readme_reads_as_plain_text_in_notepad(self):
        readme = archive_text("README.txt")
        lines = readme.split("\r\n")
        self.assertEqual(lines[0], f"Jumbla {VERSION}")
        sections = {}  # heading: the lines up to the next heading
        for at, line in enumerate(lines[:-1]):
            if lines[at + 1] == "-" * len(line) and line:
                sections[line] = []
            elif sections:
                sections[list(sections)[-1]].append(line)
        self.assertEqual(list(sections), [
            "Using it", "One key for a fresh string", "Limits", "First start of a download",
            "Checking a download", "Where the installers put it", "Removing Jumbla",
            "Reporting a problem", "Licence"])
        long = [line for line in lines if len(line) > 78]
        self.assertEqual(long, [], "lines longer than 78 characters")
        for mark in ["**", "`", "](", "## ", "|---", "---|"]:
            self.assertNotIn(mark, readme)
        self.assertFalse([line for line in lines if line.lstrip().startswith("|")], "a table")

        def said(section):
            return " ".join(line.strip() for line in sections[section])

        text = " ".join(line.strip() for line in lines)
        # What was literal in the README stays so: names on screen and commands in quotes, a
        # command with quotes of its own on a line of its own.
        for literal in ['choose "Send to" > "Desktop (create shortcut)"',
                        'add a space and "auto" after the program\'s path',
                        '"Jumbla (new string)"', "MIT licence"]:
            self.assertIn(literal, text)
        for command in ['"C:\\Tools\\jumbla.exe" auto',
                        f"certutil -hashfile jumbla-{VERSION}-win-x64.zip SHA256",
                        f"Get-FileHash jumbla-{VERSION}-win-x64.zip, jumbla.exe"]:
            self.assertIn(command, [line.strip() for line in lines])
        # Whether this very file is signed, before the sections.
        head = " ".join(lines[:lines.index("Using it")])
        self.assertIn("This jumbla.exe is signed" if CA else "This jumbla.exe is not signed", head)
        # The files by the names the archive gives them: never a bare LICENSE.
        for name in ENTRIES[1:]:
            self.assertIn(name, text)
        self.assertIsNone(re.search(r"\bLICENSE\b(?!\.txt)", text))
        for section, words in {
                "First start of a download": ['"More info"', '"Run anyway"', '"Unblock"'],
                "Where the installers put it": ["scoop\\persist\\jumbla\\jumbla.dat",
                                                "%LOCALAPPDATA%\\Microsoft\\WinGet\\Packages",
                                                "%ProgramFiles%\\WinGet\\Packages"],
                "Removing Jumbla": ["delete its folder", '"scoop uninstall --purge jumbla"',
                                    '"winget uninstall --purge Jumbla.Jumbla"'],
                "Reporting a problem": [lines[1]],  # the program's web address
                "Licence": ['"THIRD-PARTY-NOTICES.txt"']}.items():
            for word in words:
                self.assertIn(word, said(section), section)

    def test_release_notes_are_the_changelogs_newest_section(self):
        notes = archive_text("RELEASE-NOTES.txt").split("\r\n")
        self.assertEqual(notes[:2], [f"Jumbla {VERSION}: what is new",
                                     f"Released {time.strftime('%Y-%m-%d', time.gmtime(TIME))}"])
        changelog = (ROOT / "CHANGELOG.md").read_text(encoding="utf-8")
        newest = changelog.split("\n## ")[1]
        self.assertTrue(newest.startswith(f"{VERSION}\n"))
        for heading in re.findall(r"^### (.+)$", newest, re.MULTILINE):
            self.assertIn(heading, notes)
        # Each of its items, as plain text: code and names on screen in quotes.
        text = " ".join(line.strip() for line in notes)
        for item in re.findall(r"^- (.+(?:\n  .+)*)", newest, re.MULTILINE):
            self.assertIn(re.sub(r"[`*]+", '"', " ".join(item.split()))[:60], text)
        self.assertEqual([line for line in notes if len(line) > 78], [])

    def test_build_info_names_the_commit_and_the_toolchain(self):
        info = (DIST / "BUILDINFO.txt").read_text()
        print(f"\n{info}")
        lines = info.splitlines()
        self.assertEqual(lines[0], f"Jumbla {VERSION}")
        self.assertIn(f"Commit: {commit() or 'none'}", info)
        self.assertIn(f"Time: {TIME} ", info)
        self.assertIn(f"before any signature: SHA-256 {hashlib.sha256(EXE).hexdigest()}", info)
        self.assertIn(f"Signed: {'yes' if CA else 'no'}", info)
        # The versions of what the bytes depend on, as dpkg has them now.
        for package in ["g++-mingw-w64-x86-64-posix", "binutils-mingw-w64-x86-64",
                        "mingw-w64-x86-64-dev", "osslsigncode"]:
            version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                                     capture_output=True, text=True, check=True).stdout
            self.assertIn(f"  {package} {version}\n", info)


def link_inputs():
    """{file name: Debian package} for each file of the toolchain that the link of JUMBLA_EXE
    took something from: the archives whose members it took in, and single object files."""
    text, link_dir = third_party_notices.link_map(BUILD)
    taken = set(re.findall(r"^(/\S+\.a)\(", text.split("\nDiscarded input sections")[0],
                           re.MULTILINE))
    taken |= set(re.findall(r"^LOAD (/\S+\.o)$", text, re.MULTILINE))
    real = sorted({str(pathlib.Path(path).resolve()) for path in taken})
    # One query for all: each reads every file list dpkg keeps. Each path found is "owner: path".
    found = subprocess.run(["dpkg-query", "-S", *real], capture_output=True, text=True)
    owners = {}
    for line in found.stdout.splitlines():
        owner, _, path = line.partition(": ")
        owners[path] = owner
    return {pathlib.Path(path).name: owners[path] for path in real}


class Notices(unittest.TestCase):
    def test_every_library_the_link_used_has_its_notice(self):
        inputs = link_inputs()
        print("\nthe link takes from: " + ", ".join(f"{name} ({package})"
                                                   for name, package in sorted(inputs.items())))
        self.assertIn("libstdc++.a", inputs)  # the map was read at all
        sections = NOTICES.split("=" * 78)[1:]
        headed = {sections[i].strip().splitlines()[0]: (sections[i], sections[i + 1])
                  for i in range(0, len(sections) - 1, 2)}
        for name, package in inputs.items():
            with self.subTest(file=name):
                holders = [(title, body) for title, (head, body) in headed.items()
                           if name in third_party_notices.linked_from(head)
                           and f"Debian package: {package} " in head]
                self.assertEqual(len(holders), 1, f"no one notice names {name} of {package}")
                title, body = holders[0]
                # The notice is the package's own text: its copyright lines and licence.
                copyright_file = (pathlib.Path("/usr/share/doc") / package / "copyright").read_text(
                    encoding="utf-8")
                self.assertRegex(body, r"Copyright|copyright")
                # Every line as the copyright file has it, but for the files it names (a part of
                # a paragraph's list) and the licence's address added for Windows.
                for line in body.splitlines():
                    if len(line) > 30 and not line.startswith("Files:") and "gnu.org" not in line:
                        self.assertIn(line.strip(), copyright_file)

    def test_a_notice_left_out_fails_the_release(self):
        # The release's own check, on the notices without the section of one linked library.
        sections = NOTICES.split("=" * 78)
        at = next(i for i, s in enumerate(sections) if "Linked from: libstdc++.a" in s)
        shorter = ("=" * 78).join(sections[:at] + sections[at + 2:])
        with tempfile.TemporaryDirectory() as folder:
            file = pathlib.Path(folder) / "THIRD-PARTY-NOTICES.txt"
            file.write_text(shorter)
            run = subprocess.run([sys.executable, ROOT / "scripts/lib/third_party_notices.py",
                                  "check", BUILD, file], capture_output=True, text=True)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("has no notice for", run.stderr)


class Scoop(unittest.TestCase):
    @needs_manifests
    def test_manifest(self):
        data = (DIST / "jumbla.json").read_bytes()
        self.assertEqual(scoop_rules.file_errors(data), [])
        manifest = json.loads(data)
        self.assertEqual(scoop_rules.schema_errors(manifest), [])
        self.assertEqual(manifest["license"], "MIT")
        self.assertEqual(manifest["version"], VERSION)
        # The program's own web address: the one the window shows.
        self.assertTrue(manifest["homepage"].startswith("https://"))
        self.assertIn(manifest["homepage"].encode("utf-16-le"), EXE)
        self.assertEqual(manifest["architecture"],
                         {"64bit": {"url": URL, "hash": archive_hash()}})
        self.assertEqual(manifest["bin"], "jumbla.exe")
        self.assertEqual(manifest["persist"], "jumbla.dat")
        # A persisted name that exists nowhere becomes a folder unless the file is made first.
        self.assertIn("jumbla.dat", manifest["pre_install"])
        # Start-menu entries: [program, name, arguments]; the second one is the one-key mode.
        self.assertEqual(manifest["shortcuts"], [["jumbla.exe", "Jumbla"],
                                                 ["jumbla.exe", "Jumbla (new string)", "auto"]])
        self.assertIn("$persist_dir\\jumbla.dat", " ".join(manifest["notes"]))

    def test_the_bucket_rules_catch_faults(self):
        good = {"version": "1.0", "homepage": "https://jumbla.example/", "license": "MIT",
                "url": "https://jumbla.example/jumbla.zip", "hash": "0" * 64}
        text = json.dumps(good, indent=4).replace("\n", "\r\n") + "\r\n"
        self.assertEqual(scoop_rules.file_errors(text.encode()), [])
        self.assertEqual(scoop_rules.schema_errors(good), [])
        for fault, data in [("a line end that is not CR LF", text.replace("\r\n", "\n")),
                            ("trailing white space on line 2", text.replace(",\r\n", ", \r\n", 1)),
                            ("a UTF-8 byte order mark", "\ufeff" + text)]:
            with self.subTest(fault):
                self.assertIn(fault, scoop_rules.file_errors(data.encode()))
        for change in [{"licence": "MIT"}, {"version": "1.0 beta"}, {"checkver": {"rx": "x"}}]:
            with self.subTest(change=change):
                self.assertNotEqual(scoop_rules.schema_errors({**good, **change}), [])

    @needs_manifests
    def test_checkver_finds_this_version_at_its_fixed_address(self):
        manifest = json.loads((DIST / "jumbla.json").read_text(encoding="utf-8"))
        base = BASE_URL.rstrip("/")
        parent, last = base.rsplit("/", 1)
        # Beside the versions' folders when BASE_URL is this version's, else in BASE_URL.
        where = parent if last == VERSION else base
        self.assertEqual(manifest["checkver"]["url"], f"{where}/jumbla-latest.txt")
        page = (DIST / "jumbla-latest.txt").read_text()
        self.assertEqual(scoop_rules.checkver(manifest, page), VERSION)
        self.assertEqual(scoop_rules.checkver(manifest, "2.0.0.1\n"), "2.0.0.1")

    @needs_manifests
    def test_autoupdate_finds_the_next_version_and_its_checksum(self):
        update = json.loads((DIST / "jumbla.json").read_text(encoding="utf-8"))["autoupdate"]
        template = update["architecture"]["64bit"]["url"]
        # This version put into the template gives this release's own address back.
        self.assertEqual(template.replace("$version", VERSION), URL)
        self.assertEqual(template.replace("$version", "2.0.0.1"),
                         URL.replace(VERSION, "2.0.0.1"))
        # $baseurl is the archive's address without its name: SHA256SUMS lies beside it.
        self.assertEqual(update["hash"], {"url": "$baseurl/SHA256SUMS"})
        sums = (DIST / "SHA256SUMS").read_text()
        self.assertEqual(scoop_rules.checksum_in_file(sums, URL.rsplit("/", 1)[1]),
                         archive_hash())


WINGET_ID = "Jumbla.Jumbla"
WINGET_FOLDER = DIST / "winget" / "manifests" / "j" / "Jumbla" / "Jumbla" / VERSION
WINGET_FILES = [f"{WINGET_ID}.yaml", f"{WINGET_ID}.installer.yaml",
                f"{WINGET_ID}.locale.en-US.yaml"]


def winget_texts():
    return {name: (WINGET_FOLDER / name).read_text(encoding="utf-8") for name in WINGET_FILES}


class Winget(unittest.TestCase):
    @needs_manifests
    def test_layout_is_the_community_repositorys(self):
        self.assertEqual(sorted(path.relative_to(DIST).as_posix()
                                for path in (DIST / "winget").rglob("*") if path.is_file()),
                         sorted(f"{WINGET_FOLDER.relative_to(DIST).as_posix()}/{name}"
                                for name in WINGET_FILES))

    @needs_manifests
    def test_winget_finds_no_error_and_no_warning(self):
        texts = winget_texts()
        for name, text in texts.items():
            print(f"\n--- {name}\n{text}", end="")
        self.assertEqual(winget_rules.errors(texts), [])

    @needs_manifests
    def test_winget_rules_catch_faults(self):
        installer, version, locale = WINGET_FILES[1], WINGET_FILES[0], WINGET_FILES[2]
        too_long = "x" * winget_rules.INSTALLATION_NOTES_LIMIT
        cases = [  # (rule, file, change)
            ("ScopeNotSupported", installer,
             lambda t: t.replace("MinimumOSVersion:", "Scope: user\nMinimumOSVersion:")),
            ("SchemaHeaderNotFound", version,
             lambda t: re.sub(r"^# yaml-language-server.*\n", "", t, flags=re.MULTILINE)),
            ("SchemaHeaderManifestVersionMismatch", locale,
             lambda t: t.replace("defaultLocale.1.12.0.schema", "defaultLocale.1.10.0.schema")),
            ("SchemaHeaderManifestTypeMismatch", installer,
             lambda t: t.replace("manifest.installer.", "manifest.version.")),
            ("SchemaHeaderUrlPatternMismatch", version,
             lambda t: t.replace("https://aka.ms/", "https://jumbla.example/")),
            ("InconsistentMultiFileManifestFieldValue", installer,
             lambda t: t.replace(f"PackageVersion: {VERSION}", "PackageVersion: 9.9.9.9")),
            ("InconsistentMultiFileManifestDefaultLocale", version,
             lambda t: t.replace("DefaultLocale: en-US", "DefaultLocale: en-GB")),
            ("FieldIsNotPascalCase", installer, lambda t: t.replace("Commands:", "commands:")),
            ("FieldDuplicate", locale, lambda t: t.replace("Moniker:", "Moniker: x\nMoniker:")),
            ("FieldUnknown", locale, lambda t: t.replace("Moniker:", "Homepage: x\nMoniker:")),
            ("SchemaError", installer,
             lambda t: re.sub(r"ReleaseDate: \S+", "ReleaseDate: 17.12.2026", t)),
            ("SchemaError", installer, lambda t: t.replace("  - jumbla\n", "  - jumbla\n" * 2)),
            ("RelativeFilePathEscapesDirectory", installer,
             lambda t: t.replace("RelativeFilePath: jumbla.exe", "RelativeFilePath: ../a.exe")),
            ("InvalidPortableFiletype", installer,
             lambda t: t.replace("RelativeFilePath: jumbla.exe", "RelativeFilePath: README.txt")),
            ("PortableCommandAliasUnused", installer,
             lambda t: t.replace("jumbla.exe\n", "jumbla.exe\n    PortableCommandAlias: jumbla\n")),
            ("InstallationNotesTooLong", locale,
             lambda t: t.replace('InstallationNotes: "', 'InstallationNotes: "' + too_long)),
            ("SchemaError", locale,
             lambda t: re.sub(r"^ReleaseNotesUrl: .*$", "ReleaseNotesUrl: RELEASE-NOTES.txt", t,
                              flags=re.MULTILINE)),
        ]
        for rule, name, change in cases:
            with self.subTest(rule=rule, file=name):
                texts = winget_texts()
                texts[name] = change(texts[name])
                self.assertNotEqual(texts[name], winget_texts()[name], "the change changed nothing")
                self.assertIn(rule, [error[0] for error in winget_rules.errors(texts)])

    @needs_manifests
    def test_installer_is_the_portable_program_in_the_archive(self):
        installer = yaml.safe_load(winget_texts()[WINGET_FILES[1]])
        self.assertEqual(installer["InstallerType"], "zip")
        self.assertEqual(installer["NestedInstallerType"], "portable")
        self.assertEqual(installer["NestedInstallerFiles"], [{"RelativeFilePath": "jumbla.exe"}])
        # A YAML true, not the string: the package folder goes on PATH, no link elsewhere.
        self.assertIs(installer["ArchiveBinariesDependOnPath"], True)
        self.assertNotIn("Scope", installer)
        self.assertEqual(installer["Commands"], ["jumbla"])
        self.assertEqual(str(installer["ReleaseDate"]),
                         time.strftime("%Y-%m-%d", time.gmtime(TIME)))
        self.assertEqual(installer["Installers"],
                         [{"Architecture": "x64", "InstallerUrl": URL,
                           "InstallerSha256": archive_hash().upper()}])

    @needs_manifests
    def test_locale_names_the_licence_and_where_the_settings_stay(self):
        locale = yaml.safe_load(winget_texts()[WINGET_FILES[2]])
        self.assertEqual(locale["License"], "MIT")
        self.assertEqual(locale["LicenseUrl"], f"{BASE_URL.rstrip('/')}/LICENSE.txt")
        self.assertEqual((DIST / "LICENSE.txt").read_text(encoding="utf-8").replace("\r\n", "\n"),
                         LICENSE)
        for field in ["Moniker", "Tags", "PublisherUrl", "Description"]:
            self.assertTrue(locale.get(field), field)
        notes = locale["InstallationNotes"]
        print(f"\nInstallationNotes: {len(notes)} characters")
        # True for an install for the user and for one for the machine, and for an uninstall.
        for words in ["jumbla.dat beside jumbla.exe", "%LOCALAPPDATA%\\Microsoft\\WinGet\\Packages",
                      "%ProgramFiles%\\WinGet\\Packages", "--scope machine", "No Start-menu entry",
                      "keeps jumbla.dat unless --purge"]:
            self.assertIn(words, notes)

    @needs_manifests
    def test_locale_release_notes_are_this_versions_entries_and_their_file(self):
        locale = yaml.safe_load(winget_texts()[WINGET_FILES[2]])
        # The address is of the release notes beside the archive, the archive's own file.
        self.assertEqual(locale["ReleaseNotesUrl"], f"{BASE_URL.rstrip('/')}/RELEASE-NOTES.txt")
        self.assertEqual((DIST / "RELEASE-NOTES.txt").read_bytes().decode("utf-8"),
                         archive_text("RELEASE-NOTES.txt"))
        # Every line starts an entry of the changelog's newest section or goes on with one: no
        # title, date, heading or underline.
        newest = (ROOT / "CHANGELOG.md").read_text(encoding="utf-8").split("\n## ")[1]
        items = re.findall(r"^- (.+(?:\n  .+)*)", newest, re.MULTILINE)
        notes = locale["ReleaseNotes"]
        self.assertEqual([line for line in notes.splitlines() if not line.startswith(("- ", "  "))],
                         [])
        # The same entries in the same order, as plain text: code and names on screen in quotes.
        self.assertEqual([" ".join(entry.split())[:60] for entry in re.split(r"\n(?=- )", notes)],
                         [re.sub(r"[`*]+", '"', " ".join(f"- {item}".split()))[:60]
                          for item in items])


def osslsigncode(*arguments):
    """osslsigncode's exit code, with what it printed shown in the test's log."""
    run = subprocess.run(["osslsigncode", *map(str, arguments)], capture_output=True, text=True)
    print(f"$ osslsigncode {' '.join(map(str, arguments))}\n{run.stdout}{run.stderr}")
    return run.returncode


class Signature(unittest.TestCase):
    @unittest.skipIf(CA is None, "the release is not signed (no --ca)")
    def test_signature(self):
        signed = packed_exe()
        with tempfile.TemporaryDirectory() as folder:
            folder = pathlib.Path(folder)
            (folder / "signed.exe").write_bytes(signed)
            changed = bytearray(signed)
            changed[len(changed) // 3] ^= 0xFF  # inside the code, which the signature covers
            (folder / "changed.exe").write_bytes(changed)
            (folder / "build.exe").write_bytes(EXE)

            def removed():
                osslsigncode("remove-signature", "-in", folder / "signed.exe",
                             "-out", folder / "removed.exe")
                return (folder / "removed.exe").read_bytes()

            def attached():
                osslsigncode("attach-signature", "-sigin", DIST / SIGNATURE, "-CAfile", CA,
                             "-in", folder / "build.exe", "-out", folder / "attached.exe")
                return (folder / "attached.exe").read_bytes()

            def attached_without_authority():
                # osslsigncode checks what it wrote against the system's bundle, which does not
                # hold the authority, and says so; the file it wrote is right all the same.
                code = osslsigncode("attach-signature", "-sigin", DIST / SIGNATURE,
                                    "-in", folder / "build.exe", "-out", folder / "bare.exe")
                return code == 1 and (folder / "bare.exe").read_bytes() == signed

            rows = [
                ("the signed exe verifies against the certificate authority",
                 lambda: osslsigncode("verify", "-CAfile", CA, "-in", folder / "signed.exe") == 0),
                ("a changed byte fails the check",
                 lambda: osslsigncode("verify", "-CAfile", CA, "-in", folder / "changed.exe") != 0),
                ("without its signature it is the build, byte for byte",
                 lambda: removed() == EXE),
                ("the detached signature on a build made elsewhere gives the signed exe",
                 lambda: attached() == signed),
                ("without -CAfile attaching reports a failed check and writes the signed exe",
                 attached_without_authority),
            ]
            for what, holds in rows:
                with self.subTest(what):
                    self.assertTrue(holds(), what)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
