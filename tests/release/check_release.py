"""Checks a release folder made by scripts/release.sh against the jumbla.exe of the build, and
lists the archive's entries.

  check_release.py [--ca CA_PEM] DIST JUMBLA_EXE TIME [BASE_URL]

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

_parser = argparse.ArgumentParser()
_parser.add_argument("--ca", type=pathlib.Path)
_parser.add_argument("dist", type=pathlib.Path)
_parser.add_argument("exe", type=pathlib.Path)
_parser.add_argument("time", type=int)
_parser.add_argument("base_url", nargs="?")
_options = _parser.parse_args()
DIST = _options.dist
EXE = _options.exe.read_bytes()
TIME = _options.time
BASE_URL = _options.base_url
CA = _options.ca
LICENSE = (pathlib.Path(__file__).resolve().parents[2] / "LICENSE").read_text(encoding="utf-8")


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


class Release(unittest.TestCase):
    def test_folder_holds_the_release_alone(self):
        expected = {ARCHIVE, "SHA256SUMS"}
        if BASE_URL:
            expected |= {"jumbla.json", "winget"}
        if CA:
            expected.add(SIGNATURE)
        self.assertEqual({path.name for path in DIST.iterdir()}, expected)

    def test_checksums_name_the_archive_and_the_exe_in_it(self):
        self.assertEqual((DIST / "SHA256SUMS").read_text(),
                         f"{archive_hash()}  {ARCHIVE}\n"
                         f"{hashlib.sha256(packed_exe()).hexdigest()}  jumbla.exe\n")

    def test_exe_fits_in_256_kib(self):
        print(f"\njumbla.exe: {len(EXE)} bytes")
        self.assertLessEqual(len(EXE), 256 * 1024)

    def test_archive_entries(self):
        with zipfile.ZipFile(DIST / ARCHIVE) as archive:
            entries = archive.infolist()
            print(f"\n{ARCHIVE}: {(DIST / ARCHIVE).stat().st_size} bytes")
            for entry in entries:
                print(f"  {entry.filename:12} {entry.file_size:8} bytes "
                      f"{'%04d-%02d-%02d %02d:%02d:%02d' % entry.date_time}")
            self.assertEqual([entry.filename for entry in entries],
                             ["jumbla.exe", "README.txt", "LICENSE.txt"])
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
            readme = archive.read("README.txt").decode("utf-8")
            licence = archive.read("LICENSE.txt").decode("utf-8")
        for name, text in [("README.txt", readme), ("LICENSE.txt", licence)]:
            with self.subTest(entry=name):
                bare = text.replace("\r\n", "")
                self.assertFalse("\r" in bare or "\n" in bare,
                                 "a line ends otherwise than with CR LF")
                self.assertTrue(text.endswith("\r\n"))
        self.assertEqual(licence, LICENSE.replace("\n", "\r\n"))

    def test_licence_is_mit_and_names_the_version_records_holder(self):
        self.assertTrue(LICENSE.startswith("MIT License\n"))
        line = next(line for line in LICENSE.splitlines() if line.startswith("Copyright"))
        # The version record writes (C) where the licence has (c).
        self.assertIn(line.replace("(c)", "(C)").encode("utf-16-le"), EXE)

    def test_readme_reads_as_plain_text_in_notepad(self):
        with zipfile.ZipFile(DIST / ARCHIVE) as archive:
            readme = archive.read("README.txt").decode("utf-8")
        lines = readme.split("\r\n")
        self.assertEqual(lines[0], f"Jumbla {VERSION}")
        for heading in ["Using it", "One key for a fresh string", "Limits", "Checking a download",
                        "Licence"]:
            self.assertIn(heading, lines)
        long = [line for line in lines if len(line) > 78]
        self.assertEqual(long, [], "lines longer than 78 characters")
        for mark in ["**", "`", "](", "## ", "|---", "---|"]:
            self.assertNotIn(mark, readme)
        self.assertFalse([line for line in lines if line.lstrip().startswith("|")], "a table")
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

    @needs_manifests
    def test_manifest(self):
        manifest = json.loads((DIST / "jumbla.json").read_text(encoding="utf-8"))
        # Scoop's schema requires these and knows the rest; an unknown name is a mistake.
        for field in ["version", "homepage", "license"]:
            self.assertIn(field, manifest)
        self.assertLessEqual(set(manifest), SCOOP_FIELDS)
        self.assertEqual(manifest["license"], "MIT")
        self.assertEqual(manifest["version"], VERSION)
        self.assertTrue(manifest["description"])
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

    @needs_manifests
    def test_scoop_autoupdate_finds_the_next_version_and_its_checksum(self):
        update = json.loads((DIST / "jumbla.json").read_text(encoding="utf-8"))["autoupdate"]
        template = update["architecture"]["64bit"]["url"]
        # This version put into the template gives this release's own address back.
        self.assertEqual(template.replace("$version", VERSION), URL)
        self.assertEqual(template.replace("$version", "2.0.0.1"),
                         URL.replace(VERSION, "2.0.0.1"))
        # $baseurl is the archive's address without its name: SHA256SUMS lies beside it.
        self.assertEqual(update["hash"], {"url": "$baseurl/SHA256SUMS"})
        # Scoop's built-in pattern for a checksum file, with $basename the archive's name.
        basename = URL.rsplit("/", 1)[1]
        pattern = r"([a-fA-F0-9]{32,128})[\x20\t]+.*" + re.escape(basename) + r"(?:[\x20\t]+\d+)?"
        found = re.search(pattern, (DIST / "SHA256SUMS").read_text())
        self.assertIsNotNone(found)
        self.assertEqual(found.group(1), archive_hash())


# The top-level fields of a Scoop manifest that its documentation names.
SCOOP_FIELDS = {
    "##", "version", "description", "homepage", "license", "notes", "depends", "suggest",
    "architecture", "url", "hash", "extract_dir", "extract_to", "innosetup", "installer",
    "uninstaller", "pre_install", "post_install", "pre_uninstall", "post_uninstall", "bin",
    "shortcuts", "persist", "env_add_path", "env_set", "psmodule", "checkver", "autoupdate",
    "cookie"}

# The fields of winget's manifests of format 1.10 that this release may use, by manifest type,
# each with whether it is required.
WINGET_FIELDS = {
    "version": {"PackageIdentifier": True, "PackageVersion": True, "DefaultLocale": True,
                "ManifestType": True, "ManifestVersion": True},
    "installer": {"PackageIdentifier": True, "PackageVersion": True, "InstallerType": False,
                  "NestedInstallerType": False, "NestedInstallerFiles": False,
                  "ArchiveBinariesDependOnPath": False, "Scope": False,
                  "MinimumOSVersion": False, "ReleaseDate": False, "Commands": False,
                  "Installers": True, "ManifestType": True, "ManifestVersion": True},
    "defaultLocale": {"PackageIdentifier": True, "PackageVersion": True, "PackageLocale": True,
                      "Publisher": True, "PublisherUrl": False, "PackageName": True,
                      "PackageUrl": False, "License": True, "LicenseUrl": False,
                      "Copyright": False, "ShortDescription": True, "Description": False,
                      "Tags": False, "InstallationNotes": False, "ManifestType": True,
                      "ManifestVersion": True},
}
WINGET_ID = "Jumbla.Jumbla"


class Winget(unittest.TestCase):
    def manifests(self):
        """The manifests by type, read as YAML from the community repository's layout."""
        folder = DIST / "winget" / "manifests" / "j" / "Jumbla" / "Jumbla" / VERSION
        names = {f"{WINGET_ID}.yaml": "version", f"{WINGET_ID}.installer.yaml": "installer",
                 f"{WINGET_ID}.locale.en-US.yaml": "defaultLocale"}
        self.assertEqual(sorted(path.relative_to(DIST).as_posix()
                                for path in (DIST / "winget").rglob("*") if path.is_file()),
                         sorted(f"{folder.relative_to(DIST).as_posix()}/{name}" for name in names))
        return {kind: yaml.safe_load((folder / name).read_text(encoding="utf-8"))
                for name, kind in names.items()}

    @needs_manifests
    def test_each_manifest_has_its_fields(self):
        for kind, manifest in self.manifests().items():
            with self.subTest(manifest=kind):
                fields = WINGET_FIELDS[kind]
                self.assertLessEqual(set(manifest), set(fields))
                for field, required in fields.items():
                    if required:
                        self.assertIn(field, manifest)
                self.assertEqual(manifest["ManifestType"], kind)
                self.assertGreaterEqual(tuple(map(int, manifest["ManifestVersion"].split("."))),
                                        (1, 10, 0))
                self.assertEqual(manifest["PackageIdentifier"], WINGET_ID)
                self.assertEqual(str(manifest["PackageVersion"]), VERSION)
                # The identifier's pattern in the schema: two to eight dotted parts.
                self.assertRegex(manifest["PackageIdentifier"],
                                 r'^[^.\s\\/:*?"<>|\x01-\x1f]{1,32}'
                                 r'(\.[^.\s\\/:*?"<>|\x01-\x1f]{1,32}){1,7}$')

    @needs_manifests
    def test_installer_is_the_portable_program_in_the_archive(self):
        installer = self.manifests()["installer"]
        self.assertEqual(installer["InstallerType"], "zip")
        self.assertEqual(installer["NestedInstallerType"], "portable")
        self.assertEqual(installer["NestedInstallerFiles"],
                         [{"RelativeFilePath": "jumbla.exe", "PortableCommandAlias": "jumbla"}])
        # A YAML true, not the string: the package folder goes on PATH, no link elsewhere.
        self.assertIs(installer["ArchiveBinariesDependOnPath"], True)
        self.assertEqual(installer["Scope"], "user")
        self.assertEqual(installer["Installers"],
                         [{"Architecture": "x64", "InstallerUrl": URL,
                           "InstallerSha256": archive_hash().upper()}])

    @needs_manifests
    def test_locale_names_the_licence_and_where_the_settings_stay(self):
        locale = self.manifests()["defaultLocale"]
        self.assertEqual(locale["PackageLocale"], "en-US")
        self.assertEqual(locale["License"], "MIT")
        for field, (shortest, longest) in {"Publisher": (2, 256), "PackageName": (2, 256),
                                           "ShortDescription": (3, 256),
                                           "InstallationNotes": (1, 10000)}.items():
            self.assertTrue(shortest <= len(locale[field]) <= longest, field)
        self.assertIn("jumbla.dat beside jumbla.exe", locale["InstallationNotes"])
        self.assertIn("no Start-menu entry", locale["InstallationNotes"])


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

            rows = [
                ("the signed exe verifies against the certificate authority",
                 lambda: osslsigncode("verify", "-CAfile", CA, "-in", folder / "signed.exe") == 0),
                ("a changed byte fails the check",
                 lambda: osslsigncode("verify", "-CAfile", CA, "-in", folder / "changed.exe") != 0),
                ("without its signature it is the build, byte for byte",
                 lambda: removed() == EXE),
                ("the detached signature on a build made elsewhere gives the signed exe",
                 lambda: attached() == signed),
            ]
            for what, holds in rows:
                with self.subTest(what):
                    self.assertTrue(holds(), what)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
