#!/usr/bin/env python3
"""Prints which units of the given source folders include which others.

    tools/includegraph/include_graph.py [--folders] DIR...

A unit is a header and the sources named after it (winskinform_caption.cpp belongs to
winskinform). Each line is "unit -> included units"; with --folders the units are folded into
their folders and each edge is counted. Only the project's own quoted includes are followed,
and only edges between units of the given folders are shown.
"""
import argparse
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def unit_of(path, headers):
    """The unit a file belongs to: its own header, or the longest header stem it extends."""
    folder, name = os.path.split(path)
    stem = os.path.splitext(name)[0]
    best = stem
    for header in headers.get(folder, ()):
        if stem == header or (stem.startswith(header + "_") and len(header) > len(best) - 0):
            if stem == header or best == stem:
                best = header
    return os.path.join(folder, best)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--folders", action="store_true", help="fold units into folders")
    parser.add_argument("dirs", nargs="+")
    args = parser.parse_args()
    root = os.getcwd()
    files = []
    for d in args.dirs:
        for dirpath, _, names in os.walk(d):
            files += [os.path.normpath(os.path.join(dirpath, n)) for n in names
                      if n.endswith((".h", ".cpp"))]
    headers = collections.defaultdict(set)
    for f in files:
        if f.endswith(".h"):
            folder, name = os.path.split(f)
            headers[folder].add(os.path.splitext(name)[0])
    units = {f: unit_of(f, headers) for f in files}
    known = set(units.values())
    edges = collections.defaultdict(collections.Counter)
    for f in sorted(files):
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as stream:
            text = stream.read()
        for target in INCLUDE.findall(text):
            target_unit = os.path.splitext(os.path.normpath(target))[0]
            if target_unit not in known or target_unit == units[f]:
                continue
            src, dst = units[f], target_unit
            if args.folders:
                src, dst = os.path.dirname(src), os.path.dirname(dst)
                if src == dst:
                    continue
            edges[src][dst] += 1
    nodes = sorted({os.path.dirname(u) for u in known} if args.folders else known)
    for node in nodes:
        out = edges.get(node, {})
        if args.folders:
            text = ", ".join(f"{d} ({n})" for d, n in sorted(out.items()))
        else:
            text = ", ".join(sorted(out))
        print(f"{node} -> {text}" if text else f"{node}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
