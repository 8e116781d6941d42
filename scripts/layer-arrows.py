#!/usr/bin/env python3
"""Lists the arrows between the folders of src/ (a file of one folder including a header of
another, or a folder's library linking another's) and names those that run upwards: from a folder
to one that stands above it in the layering below. Exits 1 when there is one.

    python3 scripts/layer-arrows.py        the upward arrows and a count
    python3 scripts/layer-arrows.py --all  every arrow
"""
import pathlib
import re
import sys

# From the ground floor up; a folder may use only the folders before it.
LAYERS = ["text", "io", "run", "table", "report", "analysis", "plot", "nn", "xlsx", "export", "batch",
          "map", "trend", "ui"]
RANK = {name: i for i, name in enumerate(LAYERS)}
LIB = re.compile(r"\borvane_(" + "|".join(LAYERS) + r")\b")
INCLUDE = re.compile(r'^\s*#\s*include\s+"(' + "|".join(LAYERS) + r')/', re.M)


def arrows(src):
    found = set()
    for folder in sorted(p for p in src.iterdir() if p.is_dir() and p.name in RANK):
        for path in folder.rglob("*"):
            if path.suffix in (".h", ".cpp"):
                for target in INCLUDE.findall(path.read_text(errors="replace")):
                    if target != folder.name:
                        found.add((folder.name, target, f"{path.relative_to(src.parent)} includes"))
        cmake = folder / "CMakeLists.txt"
        if cmake.exists():
            for target in LIB.findall(cmake.read_text()):
                if target != folder.name and not target.startswith(folder.name + "_"):
                    found.add((folder.name, target, f"{cmake.relative_to(src.parent)} links"))
    return sorted(found)


def main():
    src = pathlib.Path(__file__).resolve().parent.parent / "src"
    every = arrows(src)
    upward = [a for a in every if RANK[a[1]] > RANK[a[0]]]
    for source, target, how in every if "--all" in sys.argv else upward:
        print(f"{source} -> {target}: {how}")
    pairs = {(s, t) for s, t, _ in upward}
    print(f"{len(pairs)} upward arrow(s) between src/ folders, "
          f"{len({(s, t) for s, t, _ in every})} arrow(s) in all")
    return 1 if upward else 0


if __name__ == "__main__":
    sys.exit(main())
