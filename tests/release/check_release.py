"""Checks a release folder made by scripts/release.sh against the jumbla.exe of the build, and
lists the archive's entries.

  check_release.py DIST JUMBLA_EXE TIME [BASE_URL]

TIME is the time the entries must carry (seconds since 1970). With BASE_URL the folder must hold
the manifest for that address; without it, no manifest.
"""

import hashlib
import json
import pathlib
import struct
import sys
import time
import unittest
import zipfile

DIST = pathlib.Path(sys.argv[1])
EXE = pathlib.Path(sys.argv[2]).read_bytes()
TIME = int(sys.argv[3])
BASE_URL = sys.argv[4] if len(sys.argv) > 4 else None


def program_version(exe):
    """The file version in the program's own version record (VS_FIXEDFILEINFO)."""
    at = exe.find(struct.pack("<I", 0xFEEF04BD))
    most, least = struct.unpack_from("<II", exe, at + 8)
    return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"


VERSION = program_version(EXE)
ARCHIVE = f"jumbla-{VERSION}-win-x64.zip"


class Release(unittest.TestCase):
    def test_folder_holds_the_release_alone(self):
        expected = {ARCHIVE, "SHA256SUMS"} | ({"jumbla.json"} if BASE_URL else set())
        self.assertEqual({path.name for path in DIST.iterdir()}, expected)

    def test_archive_entries(self):
        with zipfile.ZipFile(DIST / ARCHIVE) as archive:
            entries = archive.infolist()
            print(f"\n{ARCHIVE}: {(DIST / ARCHIVE).stat().st_size} bytes")
            for entry in entries:
                print(f"  {entry.filename:12} {entry.file_size:8} bytes "
                      f"{'%04d-%02d-%02d %02d:%02d:%02d' % entry.date_time}")
            self.assertEqual([entry.filename for entry in entries], ["jumbla.exe", "README.txt"])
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
        bare = readme.replace("\r\n", "")
        self.assertFalse("\r" in bare or "\n" in bare, "a line ends otherwise than with CR LF")
        self.assertTrue(readme.endswith("\r\n"))
        self.assertTrue(readme.startswith(f"Jumbla {VERSION}\r\n"))
        for heading in ["Using it", "One key for a fresh string", "Limits"]:
            self.assertIn(f"\r\n{heading}\r\n", readme)
        for mark in ["**", "`", "## "]:
            self.assertNotIn(mark, readme)

    def test_manifest(self):
        if BASE_URL is None:
            return
        manifest = json.loads((DIST / "jumbla.json").read_text(encoding="utf-8"))
        archive_hash = hashlib.sha256((DIST / ARCHIVE).read_bytes()).hexdigest()
        self.assertEqual(manifest["version"], VERSION)
        self.assertTrue(manifest["description"])
        # The program's own web address: the one the window shows.
        self.assertTrue(manifest["homepage"].startswith("https://"))
        self.assertIn(manifest["homepage"].encode("utf-16-le"), EXE)
        self.assertEqual(manifest["architecture"],
                         {"64bit": {"url": f"{BASE_URL.rstrip('/')}/{ARCHIVE}",
                                    "hash": archive_hash}})
        self.assertEqual(manifest["bin"], "jumbla.exe")
        self.assertEqual(manifest["persist"], "jumbla.dat")
        # A persisted name that exists nowhere becomes a folder unless the file is made first.
        self.assertIn("jumbla.dat", manifest["pre_install"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
