"""Holds the includes of sources/ and standins/ against the links that their targets declare, and keeps the host
system's own headers inside the platform layer.

Usage: layers_test.py TARGETS, the table that the CMakeLists.txt beside this file writes.
"""

import graphlib
import re
import sys
import unittest
from dataclasses import dataclass
from pathlib import Path

CHECKOUT = Path(__file__).resolve().parents[2]
INCLUDE = re.compile(r'^#include "([^"]+)"', re.MULTILINE)
# The host system's interfaces, as opposed to those of the language and of the libraries.
SYSTEM_INCLUDE = re.compile(
    r"^#include <((?:sys|netinet|arpa|linux)/[\w/]+\.h|csignal|(?:unistd|fcntl|signal|poll|dlfcn|pthread|spawn|pwd|grp"
    r"|dirent|sched|termios|syslog|time|elf|malloc)\.h)>", re.MULTILINE)
# CMake wraps the private links of a static library in $<LINK_ONLY:...>, which this does not match.
OWN_LINK = re.compile(r"(?:^|;)portavo::(\w+)")


@dataclass
class Target:
    name: str
    folder: Path
    links: list[str]
    public_links: list[str]


def read_targets(table):
    rows = (line.split("\t") for line in table.read_text().splitlines())
    return {
        name: Target(name, CHECKOUT / folder, OWN_LINK.findall(links), OWN_LINK.findall(public_links))
        for name, folder, links, public_links in rows
    }


class Layers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.targets = read_targets(Path(sys.argv[1]))
        cls.by_folder = {target.folder: target for target in cls.targets.values()}

    def owner_of(self, file):
        return next((self.by_folder[folder] for folder in file.parents if folder in self.by_folder), None)

    def owner_of_included(self, name):
        if name.endswith(".pb.h"):
            schema = name.removesuffix(".pb.h") + ".proto"
            candidates = [folder / schema for folder in (CHECKOUT / "sources", *self.by_folder)]
        else:
            candidates = [CHECKOUT / "sources" / name, CHECKOUT / name]
        return next((self.owner_of(file) for file in candidates if file.is_file()), None)

    def visible_to(self, target):
        visible, pending = {target.name}, list(target.links)
        while pending:
            name = pending.pop()
            if name not in visible:
                visible.add(name)
                pending += self.targets[name].public_links
        return visible

    def test_a_file_includes_only_what_its_target_links(self):
        files = [file for top in ("sources", "standins") for kind in ("*.h", "*.cpp")
                 for file in (CHECKOUT / top).rglob(kind)]
        self.assertTrue(files)
        faults = []
        for file in sorted(files):
            shown, target = file.relative_to(CHECKOUT), self.owner_of(file)
            self.assertIsNotNone(target, f"{shown} belongs to no target")
            visible = self.visible_to(target)
            for name in INCLUDE.findall(file.read_text(encoding="utf-8")):
                if name.startswith("moc_") or name.endswith(".moc"):
                    continue
                other = self.owner_of_included(name)
                if other is None:
                    faults.append(f"{shown} includes {name}, which names no header from the top")
                elif other.name not in visible:
                    faults.append(f"{shown} includes {name}, but {target.name} does not link {other.name}")
        self.assertFalse(faults, "\n" + "\n".join(faults))

    def test_only_the_platform_includes_the_host_systems_headers(self):
        platform = CHECKOUT / "sources" / "platform"
        files = [file for kind in ("*.h", "*.cpp") for file in (CHECKOUT / "sources").rglob(kind)
                 if platform not in file.parents]
        self.assertTrue(files)
        faults = [f"{file.relative_to(CHECKOUT)} includes <{name}>" for file in sorted(files)
                  for name in SYSTEM_INCLUDE.findall(file.read_text(encoding="utf-8"))]
        self.assertFalse(faults, "\n" + "\n".join(faults))

    def test_the_targets_have_no_cycle(self):
        try:
            graphlib.TopologicalSorter({name: target.links for name, target in self.targets.items()}).prepare()
        except graphlib.CycleError as error:
            self.fail(" <- ".join(error.args[1]))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
