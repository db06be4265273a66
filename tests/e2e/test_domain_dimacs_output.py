#!/usr/bin/env python3
"""dorv-domain's output in the DIMACS form stays DIMACS under every heuristic
option: each line of standard output is a c, s, v or o line (the domain
heuristics' statistics and notices are comment lines), the times they print
are the run's own (not seconds since the epoch), and an average over no
events is 0, never nan.  CNF and WCNF input, and ground programs with
--dimacs (where the input test of the heuristics runs and says that their
atoms are missing).  Also: a problem heuristic used alone says, as a member
of a chain does, on standard output when the input lacks its atoms."""
import random
import re
import sys

import dorvtest as dt

failures = dt.Failures()
check = failures.check

DIMACS_LINE = re.compile(r"c( .*)?|s (SATISFIABLE|UNSATISFIABLE|UNKNOWN|OPTIMUM FOUND)|v( -?\d+)*|o \d+")
TIME_LINE = re.compile(r"c (?:solving time: |Heuristic time \([a-z ]+\) )(\S+)")

OPTIONS = [
    [], ["--heuristic-minisat"], ["--heuristic-colouring"], ["--heuristic-binpacking"], ["--heuristic-sm"],
    ["--heuristic-pup=QUICKPUP"], ["--heuristic-pup=QUICKPUP*"], ["--heuristic-pup=PRED"],
    ["--heuristic-pup=PRED*"], ["--heuristic-ccp=A1A2"], ["--heuristic-ccp=A2F"], ["--heuristic-ccp=A2FO"],
    ["--heuristic-ccp=A2AFO"], ["--heuristic-combined=pup;colouring;binpacking;ccp"],
    ["--heuristic-combined=colouring;no-such"], ["--heuristic-combined="],
    ["--heuristic-colouring", "--heuristic-fallback"], ["--heuristic-binpacking", "--heuristic-fallback"],
    ["--heuristic-pup=PRED", "--heuristic-fallback"],
]


def fault(out):
    """What is wrong with a run's standard output in the DIMACS form, or None."""
    for line in out.split("\n")[:-1]:
        if not DIMACS_LINE.fullmatch(line):
            return "not a DIMACS line: %r" % line
        if "nan" in line:
            return "an average over nothing: %r" % line
        m = TIME_LINE.fullmatch(line)
        if m and not 0 <= float(m.group(1)) < 3600:
            return "not the run's own time: %r" % line
    if not out.endswith("\n"):
        return "no newline at the end"
    return None


def inputs(rng):
    cnf = [dt.cnf_text(6, dt.random_kcnf(rng, 6, 12)) for _ in range(3)]
    cnf.append("p cnf 2 2\n1 0\n-1 0\n")  # unsatisfiable
    wcnf = ["p wcnf 3 4 10\n10 1 2 0\n3 -1 0\n2 -2 0\n4 3 0\n", "p wcnf 2 2\n5 1 0\n1 -1 2 0\n"]
    ground = dt.ground("{a; b; c}. :- a, b. d :- c. #minimize { 1,a : a; 2,b : b }.")
    return [(t, ()) for t in cnf + wcnf] + [(ground, ("--dimacs",))]


NOT_USED = " will not be used because the input was not in the correct format"
MISSING = [
    (["--heuristic-colouring"], "colouring heuristic "), (["--heuristic-binpacking"], "bin packing heuristic"),
    (["--heuristic-pup=PRED"], "PuP heuristic"), (["--heuristic-sm"], "stable marriage heuristic"),
    (["--heuristic-ccp=A2F"], "ccp heuristic"), (["--heuristic-colouring", "--heuristic-fallback"],
                                                 "colouring heuristic "),
    (["--heuristic-combined=binpacking;pup"], "bin packing heuristic"),
]


def check_missing_atoms(domain):
    ground = dt.ground("{a; b}. c :- a.")
    for options, name in MISSING:
        for form, prefix in (([], ""), (["--dimacs"], "c ")):
            rc, out, err = dt.run([domain, *options, *form], ground)
            check(out.startswith(prefix + name + NOT_USED + "\n"), "%s %s: %r" % (options, form, out))


def main():
    bin_dir = dt.parse_args().bin_dir
    domain = dt.binary(bin_dir, "dorv-domain")
    cases = inputs(random.Random(2204))
    for options in OPTIONS:
        for text, extra in cases:
            for n in (["-n", "1"], ["-n", "0"]):
                args = [*options, *extra, *n]
                rc, out, err = dt.run([domain, *args], text)
                problem = fault(out)
                check(problem is None, "%s on %r: %s\n%s" % (args, text[:40], problem, out))
                check(rc in (0, 10, 20, 30), "%s on %r: exit %d, stderr %r" % (args, text[:40], rc, err))
    check_missing_atoms(domain)
    return failures.report("test_domain_dimacs_output")


if __name__ == "__main__":
    sys.exit(main())
