#!/usr/bin/env python3
"""check_runpath.py FOLDER...

Reads the RUNPATH (and RPATH) of every ELF program and shared library under the folders
and reports each entry that makes the dynamic loader look in the current folder: an empty
entry (the loader reads it as ".") or a relative one ("." or "lib"; only entries that are
absolute or start with $ORIGIN are sound). Exits 1 naming every such file, 0 when there is
none, 2 on a bad command line.
"""
import os
import re
import subprocess
import sys

ELF_MAGIC = b"\x7fELF"
# e_type of programs and shared libraries (objects and core files carry no search path).
LINKED_TYPES = (2, 3)
SEARCH_PATH = re.compile(r"\((RUNPATH|RPATH)\)\s+Library (?:runpath|rpath): \[(.*)\]")


def linked_elf(path):
    try:
        with open(path, "rb") as file:
            head = file.read(18)
    except OSError:
        return False
    if len(head) < 18 or head[:4] != ELF_MAGIC:
        return False
    little = head[5] == 1
    elf_type = int.from_bytes(head[16:18], "little" if little else "big")
    return elf_type in LINKED_TYPES


def search_paths(path):
    """(kind, text) of each search path of the file; none when readelf cannot read it."""
    result = subprocess.run(["readelf", "-d", "-W", path], capture_output=True, text=True)
    if result.returncode != 0:
        return []
    return SEARCH_PATH.findall(result.stdout)


def unsound_entries(text):
    return [entry for entry in text.split(":")
            if not (entry.startswith("/") or entry.startswith("$ORIGIN") or entry.startswith("${ORIGIN}"))]


def elf_files(folder):
    for root, _dirs, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            if os.path.isfile(path) and not os.path.islink(path) and linked_elf(path):
                yield path


def main(folders):
    if not folders or any(not os.path.isdir(folder) for folder in folders):
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    faults = 0
    checked = 0
    for folder in folders:
        for path in sorted(elf_files(folder)):
            checked += 1
            for kind, text in search_paths(path):
                bad = unsound_entries(text)
                if bad:
                    faults += 1
                    shown = ", ".join(repr(entry) for entry in bad)
                    print(f"{path}: {kind} [{text}] has entries that name the current folder: {shown}")
    print(f"{checked} ELF files checked, {faults} with a search path into the current folder")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
