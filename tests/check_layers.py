#!/usr/bin/env python3
"""What never depends on what, read from the sources and build files:

  - the segment logic (segments/) knows no window: it includes only its own
    headers and the C++ standard library's, and links nothing;
  - the layout (window/*.h) knows no toolkit: the same, with segments/;
  - no toolkit's folder reaches another's: window/qt/, window/win32/ and
    window/web/ include only their own headers, the layout's and the
    logic's (the Qt window the program's resources too), and their own
    toolkit's (the Qt window, which runs on Linux, also <langinfo.h>, for
    the character set of the C library's locale), and no build file of one
    names another's targets;
  - the program's code and build files (segments/, window/, cmake/) name
    nothing in tests/ or bench/ and none of their targets.

A quoted include resolves as the compiler resolves it: the including
file's folder first, then the folders its target may use. Usage:

    check_layers.py TOP

Prints each fault, file and line, and exits 1; or says what it checked."""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# The C++ standard library's headers: a lower-case name, no extension.
STANDARD = re.compile(r"^[a-z_]+$")

# What each folder's code may include, besides the standard library: the
# folders its quoted includes may resolve to, and its toolkit's headers.
QT = re.compile(r"^(Q[A-Za-z]+|Qt[A-Za-z]*/.*)$")
QT_ON_LINUX = re.compile(r"^(Q[A-Za-z]+|Qt[A-Za-z]*/.*|langinfo\.h)$")
WIN32 = re.compile(r"^(windows|commctrl|oleacc|ole2|objbase|oleauto|wrl/client)\.h$")
EMSCRIPTEN = re.compile(r"^emscripten(\.h|/.*)$")
FOLDERS = {
    "segments": (["segments"], None),
    "window": (["window", "segments"], None),
    "window/qt": (["window/qt", "window", "segments", "window/resources"], QT_ON_LINUX),
    "window/win32": (["window/win32", "window", "segments"], WIN32),
    "window/web": (["window/web", "window", "segments"], EMSCRIPTEN),
    "window/resources": (["window/resources"], QT),
}

# Each toolkit's own targets, which no other toolkit's build file may name.
TARGETS = {
    "window/qt": ["form1", "programresources"],
    "window/win32": ["form1win32"],
    "window/web": ["webpage", "webform1", "makepage"],
}
# Where the program is built from: none of these may name tests/ or bench/.
BUILD_FILES = ["segments", "window", "cmake"]
TEST_OR_BENCH = re.compile(r"(?<![\w/-])(tests|bench)/|\$\{PROJECT_SOURCE_DIR\}/(tests|bench)\b")


def code_lines(path):
    """The lines of a build file with its comments blanked."""
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        yield number, line.split("#", 1)[0]


def check_includes(top, faults):
    files = 0
    for folder, (usable, toolkit) in FOLDERS.items():
        for path in sorted((top / folder).glob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            files += 1
            name = path.relative_to(top)
            text = path.read_text(encoding="utf-8").splitlines()
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                kind, header = match.groups()
                shown = f"<{header}>" if kind == "<" else f'"{header}"'
                where = f"{name}:{number}: {shown}"
                if kind == "<":
                    if not STANDARD.match(header) and not (toolkit and toolkit.match(header)):
                        faults.append(f"{where}: a header {folder}/ may not use")
                    continue
                # Found in a folder it may use, and not in a folder below it
                # ("qt/form1.h" from window/).
                found = [f for f in usable if (top / f / header).is_file()
                         and (top / f / header).resolve().parent == (top / f).resolve()]
                if not found:
                    elsewhere = sorted(str(p.relative_to(top)) for p in top.glob(f"*/**/{header}")
                                       if ".git" not in p.parts and "build" not in p.parts)
                    faults.append(f"{where}: not in a folder {folder}/ may use"
                                  + (f" (it is {', '.join(elsewhere)})" if elsewhere else ""))
    return files


def check_build_files(top, faults):
    files = 0
    build_files = []
    for folder in BUILD_FILES:
        build_files += sorted((top / folder).rglob("CMakeLists.txt"))
        build_files += sorted((top / folder).rglob("*.cmake"))
    for path in build_files:
        files += 1
        name = path.relative_to(top)
        owner = str(path.parent.relative_to(top))
        for number, line in code_lines(path):
            if TEST_OR_BENCH.search(line):
                faults.append(f"{name}:{number}: names tests/ or bench/: {line.strip()}")
            for folder, targets in TARGETS.items():
                if owner == folder or (folder == "window/qt" and owner == "window/resources"):
                    continue
                for target in targets:
                    if re.search(rf"target_link_libraries\(.*(?<![\w:-]){target}(?![\w-])", line):
                        faults.append(f"{name}:{number}: links {folder}/'s {target}")
        if owner == "segments":
            for number, line in code_lines(path):
                if "target_link_libraries" in line:
                    faults.append(f"{name}:{number}: the segment logic links something")
    return files


def main():
    top = pathlib.Path(sys.argv[1]).resolve()
    faults = []
    sources = check_includes(top, faults)
    builds = check_build_files(top, faults)
    for fault in faults:
        print(fault)
    print(f"{sources} sources and {builds} build files checked")
    return 1 if faults or sources == 0 or builds == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
