#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The include graph of the game's sources, by module.

A module is a header and its source file (game/objects/shot.h and .cpp);
an edge A -> B means a file of A includes a header of B. A cycle of modules
means neither can be read, built or tested without the other. Cycles inside
one folder are tolerated (a subsystem's files may lean on each other);
a cycle that joins modules of different folders, or runs through the entry
module, fails.

    include_graph.py <source root> [--report]

--report prints the counts (file edges, module edges, folder edges) and
every cycle, for measuring a change of layout.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(game/[^"]+)"')
ENTRY = "game/runelle2"


def scan(root):
    files = {}
    for base, _, names in os.walk(os.path.join(root, "game")):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.relpath(os.path.join(base, name), root)
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    files[path] = [m.group(1) for m in map(INCLUDE.match, f) if m]
    return files


def module(path):
    return os.path.splitext(path)[0]


def folder(mod):
    return os.path.dirname(mod)


def cycles(graph):
    """Strongly connected components of more than one module (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def main():
    root = sys.argv[1]
    report = "--report" in sys.argv
    files = scan(root)
    file_edges = {(f, inc) for f, incs in files.items() for inc in incs}
    graph = {}
    for f, inc in file_edges:
        a, b = module(f), module(inc)
        if a != b:
            graph.setdefault(a, set()).add(b)
    module_edges = sum(len(v) for v in graph.values())
    folder_edges = {(folder(a), folder(b)) for a, bs in graph.items() for b in bs
                    if folder(a) != folder(b)}
    found = cycles(graph)
    bad = [c for c in found if len({folder(m) for m in c}) > 1 or ENTRY in c]
    if report:
        print(f"file edges inside game/: {len(file_edges)}")
        print(f"module edges: {module_edges}")
        print("folder edges: " + ", ".join(f"{a} -> {b}" for a, b in sorted(folder_edges)))
        for c in found:
            print("cycle: " + " <-> ".join(c))
    for c in bad:
        print("include cycle across folders or through the entry: " + " <-> ".join(c))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
