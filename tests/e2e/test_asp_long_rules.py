#!/usr/bin/env python3
"""Inputs at the limits: rule bodies, choice heads and weight constraints of a
million literals, implication chains and positive cycles (tight and not
tight) of a million atoms, a head cycle through a long positive cycle, one
atom with a million rules. Nothing may recurse as deep as the input is long:
each case must end cleanly with clasp's answer sets (or, where there are too
many, with one that passes a test of the program's answer sets). The sanitizer build (DORV_TEST_QUICK=1)
runs the same cases smaller: its frames are larger, so the same recursion
would overflow its stack at a tenth of the size."""
import os
import sys

import dorvtest as t

N = 100000 if t.quick() else 1000000
# The model check of a head cycle searches with a second engine: a tenth of
# the size keeps it to seconds.
N_HEAD_CYCLE = N // 10


def c(i):
    """The atom c(i), for i from 1: atom 1 is the grounder's false atom."""
    return i + 1


def program(rules, n, extra_names=()):
    names = ["%d c(%d)" % (c(i), i) for i in range(1, n + 1)] + ["%d %s" % x for x in extra_names]
    return "\n".join(rules + ["0"] + names + ["0", "B+", "0", "B-", "1", "0", "1", ""])


def atoms(n):
    return " ".join(str(c(i)) for i in range(1, n + 1))


def chain(n):
    """c(i+1) :- c(i)."""
    return ["1 %d 1 0 %d" % (c(i + 1), c(i)) for i in range(1, n)]


def cases(n):
    """(name, ground text, how to judge): "all" compares every answer set with
    clasp's; "none" expects no answer set; otherwise there are too many of
    them and the first one printed is judged by a test of the program's
    answer sets, given the set of true c(i) and whether the extra atom (a or
    x) is true."""
    a, d, e, x = n + 2, n + 3, n + 4, n + 5
    choice = "3 %d %s 0 0" % (n, atoms(n))
    weight = lambda i: i % 7 + 1
    weights = " ".join(str(weight(i)) for i in range(1, n + 1))
    total = sum(weight(i) for i in range(1, n + 1))
    yield "long positive body", program([choice, "1 %d %d 0 %s" % (a, n, atoms(n))], n, [(a, "a")]), \
        lambda cs, extra: extra == (len(cs) == n)
    yield "long negative body", program([choice, "1 %d %d %d %s" % (a, n, n, atoms(n))], n, [(a, "a")]), \
        lambda cs, extra: extra == (len(cs) == 0)
    yield "long body of a constraint", program([choice, "1 1 %d 0 %s" % (n, atoms(n))], n), \
        lambda cs, extra: len(cs) < n and not extra
    yield "cardinality rule over a long choice head", \
        program([choice, "2 %d %d 0 %d %s" % (x, n, n // 2, atoms(n))], n, [(x, "x")]), \
        lambda cs, extra: extra == (len(cs) >= n // 2)
    yield "weight rule over a long choice head", \
        program([choice, "5 %d %d %d 0 %s %s" % (x, total // 2, n, atoms(n), weights)], n, [(x, "x")]), \
        lambda cs, extra: extra == (sum(weight(i) for i in cs) >= total // 2)
    yield "one atom with a million rules", \
        program([choice] + ["1 %d 1 0 %d" % (a, c(i)) for i in range(1, n + 1)] + ["1 1 1 1 %d" % a], n,
                [(a, "a")]), lambda cs, extra: extra and len(cs) > 0
    # Bodies and heads decided while reading, one literal at a time.
    half = n // 2
    forced = "1 1 1 1 %d" % a  # :- not a.
    yield "long positive body forced true", program([choice, "1 %d %d 0 %s" % (a, n, atoms(n)), forced], n, [(a, "a")]), "all"
    yield "long negative body forced true", program([choice, "1 %d %d %d %s" % (a, n, n, atoms(n)), forced], n, [(a, "a")]), \
        "all"
    yield "long mixed body forced true", program([choice, "1 %d %d %d %s" % (a, n, n - half, atoms(n)), forced], n,
                                                  [(a, "a")]), "all"
    yield "long body of a choice rule forced true", \
        program([choice, "3 1 %d %d 0 %s" % (a, n, atoms(n)), forced], n, [(a, "a")]), "all"
    yield "long positive body made true by later facts", \
        program(["1 %d %d 0 %s" % (a, n, atoms(n))] + ["1 %d 0 0" % c(i) for i in range(1, n + 1)], n, [(a, "a")]), "all"
    yield "long negative body made true by constraints", \
        program([choice, "1 %d %d %d %s" % (a, n, n, atoms(n))] + ["1 1 1 0 %d" % c(i) for i in range(1, n + 1)], n,
                [(a, "a")]), "all"
    yield "long disjunctive head made false", \
        program(["3 1 %d 0 0" % a, "8 %d %s 1 0 %d" % (n, atoms(n), a)] + ["1 1 1 0 %d" % c(i) for i in range(1, n)], n,
                [(a, "a")]), "all"
    # Every minimal model of the disjunction holds one atom: with all of them
    # forced there is no answer set (clasp needs quadratic time to say so).
    yield "long disjunctive head made true", \
        program(["8 %d %s 0 0" % (n, atoms(n))] + ["1 1 1 1 %d" % c(i) for i in range(1, n + 1)], n), "none"
    yield "implication chain", program(["3 1 %d 0 0" % c(1)] + chain(n), n), "all"
    yield "implication chain to a constraint", program(["3 1 %d 0 0" % c(1)] + chain(n) + ["1 1 1 0 %d" % c(n)], n), "all"
    yield "implication chain forced from its end", \
        program(["3 1 %d 0 0" % c(1)] + chain(n) + ["1 1 1 1 %d" % c(n)], n), "all"
    cycle = chain(n) + ["1 %d 1 0 %d" % (c(1), c(n))]
    yield "positive cycle", program(["3 1 %d 0 0" % d, "1 %d 1 0 %d" % (c(1), d)] + cycle, n, [(d, "d")]), "all"
    yield "positive cycle with support from two atoms", \
        program(["3 1 %d 0 0" % d, "3 1 %d 0 0" % e, "1 %d 2 0 %d %d" % (c(1), d, e), "1 1 1 0 %d" % e] + cycle, n,
                [(d, "d"), (e, "e")]), "all"


def head_cycle(n):
    """c(1) | c(2), and a positive cycle through every c(i)."""
    return program(["8 2 %d %d 0 0" % (c(1), c(2))] + chain(n) + ["1 %d 1 0 %d" % (c(1), c(n))], n)


def split_answer_set(answer_set):
    """The numbers i of the true c(i), and whether another atom is true."""
    cs = {int(a[2:-1]) for a in answer_set if a.startswith("c(")}
    return cs, len(cs) < len(answer_set)


def check(f, dorv, name, text, mode):
    args = ("-n", "0") if mode in ("all", "none") else ("-n", "1")
    r = t.run_dorv(os.path.dirname(dorv), text, args=args, timeout=600)
    models, incoherent = t.parse_dorv_answer_sets(r.stdout)
    if not f.check(r.returncode == 0 and r.stderr == "", "%s: exit %d, stderr %r" % (name, r.returncode, r.stderr[-2000:])):
        return
    if mode == "none":
        f.check(incoherent and not models, "%s: answer sets printed, none expected" % name)
    elif mode == "all":
        diff = t.compare_answer_sets(models, incoherent, t.clasp_answer_sets(text, timeout=600))
        f.check(diff is None, "%s: %s" % (name, diff))
    else:
        f.check(len(models) == 1 and mode(*split_answer_set(models[0])), "%s: %s is no answer set" %
                (name, sorted(models[0])[:10] if models else None))


def main():
    args = t.parse_args(__doc__)
    f = t.Failures()
    dorv = t.binary(args.bin_dir)
    for name, text, mode in cases(N):
        check(f, dorv, "%s (%d)" % (name, N), text, mode)
    check(f, dorv, "head cycle through a long positive cycle (%d)" % N_HEAD_CYCLE, head_cycle(N_HEAD_CYCLE), "all")
    sys.exit(f.report("test_asp_long_rules"))


if __name__ == "__main__":
    main()
