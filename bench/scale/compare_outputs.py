#!/usr/bin/env python3
"""Compares two output folders of `orvane-cli convert` workbook by workbook.

  compare_outputs.py DIR_A DIR_B

Both folders must hold the same .xlsx names, and every part of each pair of workbooks must be
byte-identical, except the document properties (docProps/core.xml), which carry the time of
writing. Exit 0 when they match, 1 with the first differences listed otherwise.
"""
import os
import sys
import zipfile

SKIP = {"docProps/core.xml"}


def parts(path):
    with zipfile.ZipFile(path) as z:
        bad = z.testzip()
        if bad is not None:
            raise ValueError(f"{path}: damaged member {bad}")
        return {n: z.read(n) for n in z.namelist() if n not in SKIP}


def main():
    a, b = sys.argv[1], sys.argv[2]
    names_a = sorted(n for n in os.listdir(a) if n.endswith(".xlsx"))
    names_b = sorted(n for n in os.listdir(b) if n.endswith(".xlsx"))
    problems = []
    if names_a != names_b:
        only_a = sorted(set(names_a) - set(names_b))[:5]
        only_b = sorted(set(names_b) - set(names_a))[:5]
        problems.append(f"different files: only in A {only_a}, only in B {only_b}")
    for n in sorted(set(names_a) & set(names_b)):
        pa, pb = parts(os.path.join(a, n)), parts(os.path.join(b, n))
        if pa.keys() != pb.keys():
            problems.append(f"{n}: different parts")
        else:
            for k in pa:
                if pa[k] != pb[k]:
                    problems.append(f"{n}: part {k} differs")
        if len(problems) > 10:
            break
    if problems:
        print("\n".join(problems))
        return 1
    print(f"{len(names_a)} workbooks identical (document properties aside)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
