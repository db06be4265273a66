#!/usr/bin/env python3
"""A carriage return alone ends a line as a line feed does (files written
with old Mac line ends): CNF, WCNF and ground programs written with CR only
give, in both programs, exactly the answers of their LF forms; CRLF ones as
well."""
import os
import random
import sys

import dorvtest

failures = dorvtest.Failures()
check = failures.check

PROGRAMS = ("dorv-script", "dorv-domain")

DIMACS = [
    "c a comment\np cnf 3 3\n\n1 2 0\n-1 3 0\nc between\n-3 -2 0\n",
    "p cnf 2 3\n1 0\n-1 2 0\n-2 0\n",
    "p wcnf 3 4 9\n9 1 2 0\n3 -2 0\n2 -1 0\nc a comment\n4 3 0\n",
    "p wcnf 2 3\n5 1 0\n1 -1 2 0\n2 -2 0\n",
    "c only a comment before the header\np wcnf 2 2 0\n3 1 2 0\n4 -1 0\n",
]


def compare(bin_dir, name, text, args, codes):
    for program in PROGRAMS:
        cmd = [dorvtest.binary(bin_dir, program), *args]
        lf = dorvtest.run(cmd, text)
        if not check(lf[0] in codes, "%s %s %s: LF form exit %d %r" % (program, name, args, lf[0], lf[2])):
            continue
        for end in ("\r", "\r\n"):
            other = dorvtest.run(cmd, text.replace("\n", end))
            check(other == lf, "%s %s %s, line end %r: %r, LF form %r" % (program, name, args, end, other, lf))


def main():
    bin_dir = dorvtest.parse_args().bin_dir
    for i, text in enumerate(DIMACS):
        for args in ([], ["-n", "0"]):
            compare(bin_dir, "dimacs %d" % i, text, args, (10, 20))
    rng = random.Random(2203)
    for i in range(10 if dorvtest.quick() else 40):
        clauses = dorvtest.random_kcnf(rng, 12, rng.randint(20, 60))
        compare(bin_dir, "random cnf %d" % i, dorvtest.cnf_text(12, clauses), ["-n", "3"], (10, 20))
    for name, text in dorvtest.corpus_programs():
        # Ground programs: the default form ends with 0 (or 30 on an optimum).
        compare(bin_dir, name, text, ["-n", "0"], (0, 30))
    return failures.report("test_lone_cr_line_ends")


if __name__ == "__main__":
    sys.exit(main())
