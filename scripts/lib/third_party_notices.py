"""The notices of the toolchain's libraries that jumbla.exe links statically, taken from the
Debian copyright files of the packages that hold them.

  third_party_notices.py write BUILD_FOLDER OUT_FILE   (writes the notices for the link there)
  third_party_notices.py check BUILD_FOLDER NOTICES    (fails when the link uses a library that
                                                        the notices leave out)

BUILD_FOLDER is a CMake build folder in which jumbla.exe was linked: the link writes its map there,
which names every object file and archive member that went in.
"""

import fnmatch
import pathlib
import re
import subprocess
import sys
import textwrap

# A library: the names of its files as the linker reads them, the Debian package that must hold
# them, and which paragraphs of that package's copyright file belong to its code. The import
# libraries of the system DLLs (libkernel32.a and the like) are built from mingw-w64's own
# definition files, so they count as its runtime.
LIBRARIES = [
    {"name": "The mingw-w64 runtime (start-up code, C runtime extensions, import libraries)",
     "files": r"crt\w*\.o|(?!lib(win)?pthread\.a)lib\w+\.a",
     "package": r"mingw-w64-x86-64-dev",
     "sources": ["*", "mingw-w64-crt/*"],
     # Profiling start-up code goes only into programs built for the profiler.
     "left_out": ["mingw-w64-crt/profile/*"]},
    {"name": "winpthreads, the POSIX thread library of mingw-w64",
     "files": r"lib(win)?pthread\.a",
     "package": r"mingw-w64-x86-64-dev",
     "sources": ["mingw-w64-libraries/winpthreads/*"],
     "left_out": ["mingw-w64-libraries/winpthreads/tests_pthread/*"]},
    {"name": "libstdc++, the GNU C++ library",
     "files": r"libstdc\+\+\.a|libsupc\+\+\.a",
     "package": r"g\+\+-mingw-w64-x86-64-\w+",
     "gcc": True},
    {"name": "libgcc, the GCC support library (with crtbegin.o and crtend.o)",
     "files": r"libgcc(_eh)?\.a|crt(begin|end)\.o",
     "package": r"gcc-mingw-w64-x86-64-\w+",
     "gcc": True},
]
WIDTH = 78


def fail(message):
    sys.exit(f"third_party_notices.py: {message}")


def link_map(build):
    """The link map that the link of jumbla.exe writes beside it in the build folder, and the
    folder the link ran in, which the map's relative paths start from."""
    link_dir = build / "app"
    map_file = link_dir / "jumbla.map"
    if not map_file.is_file():
        fail(f"no link map {map_file}: build jumbla.exe there first")
    return map_file.read_text(), link_dir


def toolchain_inputs(map_text, link_dir):
    """{resolved path: set of member names} for every file of the toolchain that went into the
    link: archives with the members taken from them, and single object files (empty set)."""
    inputs = {}
    # The map opens with the archive members taken in, up to its next section.
    included = re.split(r"^(?:Discarded input sections|Memory Configuration)", map_text, 1,
                        re.MULTILINE)[0]
    for found in re.finditer(r"^(\S+\.a)\(([^)]+)\)", included, re.MULTILINE):
        inputs.setdefault(found.group(1), set()).add(found.group(2))
    for found in re.finditer(r"^LOAD (\S+\.o(bj)?)$", map_text, re.MULTILINE):
        inputs.setdefault(found.group(1), set())
    resolved = {}
    for path, members in inputs.items():
        real = (link_dir / path).resolve()
        # The project's own objects and libraries live in the build folder.
        if real.is_relative_to(link_dir.parent.resolve()):
            continue
        resolved.setdefault(real, set()).update(members)
    return resolved


def packages_of(paths):
    """{path: the Debian package that holds it}, from one query: each query reads all of dpkg's
    file lists, which takes a good part of a second."""
    paths = sorted(paths)
    run = subprocess.run(["dpkg-query", "-S", *map(str, paths)], capture_output=True, text=True)
    # An absolute path is looked up as it is, and each one found is a line "package: path".
    owners = {}
    for line in run.stdout.splitlines():
        package, _, path = line.partition(": ")
        owners[pathlib.Path(path)] = package
    for path in paths:
        if path not in owners:
            fail(f"{path} belongs to no Debian package")
    return owners


def package_version(package):
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True,
                          text=True, check=True).stdout


def library_of(path, package):
    for library in LIBRARIES:
        if re.fullmatch(library["files"], path.name) and re.fullmatch(library["package"], package):
            return library
    fail(f"{path.name} (from {package}) is of no library that the notices know: add it to "
         "LIBRARIES in scripts/lib/third_party_notices.py")


def used_libraries(build):
    """[(library, package, [file names])] in the order of LIBRARIES, for the link's inputs."""
    map_text, link_dir = link_map(build)
    used = {}
    inputs = toolchain_inputs(map_text, link_dir)
    owners = packages_of(inputs)
    for path in inputs:
        package = owners[path]
        library = library_of(path, package)
        used.setdefault(library["name"], (library, package, set()))[2].add(path.name)
    return [(library, package, sorted(names)) for library, package, names in
            (used[item["name"]] for item in LIBRARIES if item["name"] in used)]


def paragraphs(copyright_file):
    """A machine-readable copyright file's paragraphs as {field: text}."""
    result = []
    for block in re.split(r"\n\s*\n", copyright_file.read_text(encoding="utf-8")):
        fields, name = {}, None
        for line in block.splitlines():
            field = re.match(r"([A-Za-z-]+):\s?(.*)", line)
            if field and not line.startswith((" ", "\t")):
                name = field.group(1)
                fields[name] = field.group(2)
            elif name:
                fields[name] += "\n" + line
        if fields:
            result.append(fields)
    return result


def mingw_notice(library, copyright_file):
    """The paragraphs of a mingw-w64 copyright file that cover the library's sources, each with
    the licence texts it names and does not hold itself."""
    def covered(pattern):
        # "*" stands for the files that no other paragraph names, not for every file.
        return (any(pattern == source or (source != "*" and fnmatch.fnmatch(pattern, source))
                    for source in library["sources"])
                and not any(fnmatch.fnmatch(pattern, left) for left in library["left_out"]))

    all_paragraphs = paragraphs(copyright_file)
    licences = {p["License"].split("\n", 1)[0].strip(): p["License"] for p in all_paragraphs
                if "Files" not in p and "License" in p}
    out, needed = [], []
    for paragraph in all_paragraphs:
        if "Files" not in paragraph:
            continue
        patterns = [pattern for pattern in paragraph["Files"].split() if covered(pattern)]
        if not patterns:
            continue
        licence = paragraph["License"]
        name = licence.split("\n", 1)[0].strip()
        text = [f"Files: {patterns[0]}"] + [f"       {pattern}" for pattern in patterns[1:]]
        text.append("Copyright: " + paragraph["Copyright"].replace("\t", "           "))
        text.append("License: " + licence)
        out.append("\n".join(text))
        if "\n" not in licence:
            needed += [part for part in re.split(r"\s+(?:and|or)\s+", name) if part not in needed]
    for name in needed:
        if name not in licences:
            fail(f"{copyright_file} names the licence {name} without its text")
        out.append("License: " + licences[name])
    return "\n\n".join(out)


def gcc_notice(copyright_file):
    """GCC's copyright statement and the runtime library exception, from the copyright file of
    Debian's GCC packages (not machine-readable: cut at its own headings)."""
    text = copyright_file.read_text(encoding="utf-8")
    start = text.find("GCC is Copyright (C)")
    end = text.find("The libbacktrace library")
    exception = text.find("GCC RUNTIME LIBRARY EXCEPTION")
    after = text.find("\nlibquadmath/", exception)
    if min(start, end, exception, after) < 0:
        fail(f"{copyright_file} no longer reads as expected")
    # Read on Windows, the notices point to the licence where anyone can read it.
    return (text[start:end].strip() + "\n\n" + text[exception:after].strip()).replace(
        "`/usr/share/common-licenses/GPL-3'.",
        "`/usr/share/common-licenses/GPL-3'\n(and at https://www.gnu.org/licenses/gpl-3.0.html).")


def notices(build):
    used = used_libraries(build)
    parts = ["Third-party notices for jumbla.exe",
             "",
             "jumbla.exe is linked statically with the following libraries of its compiler's",
             "toolchain (Debian 12's mingw-w64 packages). Their copyright lines and licences",
             "follow, as the copyright files of those Debian packages give them.",
             ""]
    for library, package, names in used:
        copyright_file = pathlib.Path("/usr/share/doc") / package / "copyright"
        body = gcc_notice(copyright_file) if library.get("gcc") else mingw_notice(
            library, copyright_file)
        header = [library["name"]]
        header += textwrap.wrap("Linked from: " + ", ".join(names), WIDTH, subsequent_indent="  ")
        header.append(f"Debian package: {package} {package_version(package)}")
        parts += ["=" * WIDTH] + header + ["=" * WIDTH, "", body, ""]
    return "\n".join(parts)


def linked_from(section):
    """The file names a section's "Linked from" lines give."""
    found = re.search(r"^Linked from: (.*(?:\n  .*)*)", section, re.MULTILINE)
    return set(found.group(1).replace("\n", " ").replace(",", " ").split()) if found else set()


def covers(text, build):
    """The libraries of the link that the notices in the text leave out, by file name."""
    missing = []
    sections = text.split("=" * WIDTH)
    for library, package, names in used_libraries(build):
        headed = [s for s in sections if s.strip().startswith(library["name"])]
        for name in names:
            if not any(name in linked_from(s) and f"Debian package: {package} " in s
                       for s in headed):
                missing.append(f"{name} ({package})")
    return missing


def main(arguments):
    if len(arguments) != 3 or arguments[0] not in ("write", "check"):
        fail(__doc__)
    action, build, file = arguments[0], pathlib.Path(arguments[1]), pathlib.Path(arguments[2])
    if action == "write":
        file.write_text(notices(build))
        return
    missing = covers(file.read_text(encoding="utf-8").replace("\r\n", "\n"), build)
    if missing:
        fail(f"{file} has no notice for what the link takes from {', '.join(missing)}: run "
             f"scripts/lib/third_party_notices.py write BUILD_FOLDER {file.name}")


if __name__ == "__main__":
    main(sys.argv[1:])
