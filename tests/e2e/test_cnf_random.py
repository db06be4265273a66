#!/usr/bin/env python3
"""Differential test of dorv-script on CNF input against minisat: random
3-SAT around the threshold ratio, random 2- and 4-SAT, and structured
formulas (pigeonhole, chains of equivalences).  Same verdict every time,
every printed model satisfies every clause, exit codes 10 and 20."""
import random
import sys

import dorvtest as dt


def structured(rng):
    cases = []
    for holes in (2, 3, 4, 5, 6):
        n, clauses = dt.pigeonhole(holes)
        cases.append(("pigeonhole-%d" % holes, n, clauses))
    # x1 <-> x2 <-> ... <-> xn with x1 and (not) xn: sat or unsat by the sign.
    for n in (10, 40, 120):
        chain = []
        for i in range(1, n):
            chain += [[-i, i + 1], [i, -(i + 1)]]
        cases.append(("chain-sat-%d" % n, n, chain + [[1], [n]]))
        cases.append(("chain-unsat-%d" % n, n, chain + [[1], [-n]]))
    # Parity of three variables, contradictory pair of constraints.
    xor = [[1, 2, 3], [1, -2, -3], [-1, 2, -3], [-1, -2, 3]]
    cases.append(("parity-sat", 3, xor))
    cases.append(("parity-unsat", 3, xor + [[-1, -2, -3], [-1, 2, 3], [1, -2, 3], [1, 2, -3]]))
    return cases


def random_cases(rng, count):
    cases = []
    for i in range(count):
        kind = i % 10
        if kind < 7:
            n = rng.randint(20, 150)
            ratio = rng.uniform(3.9, 4.6)
            cases.append(("3sat-%d" % i, n, dt.random_kcnf(rng, n, int(round(ratio * n)), 3)))
        elif kind < 9:
            n = rng.randint(20, 120)
            cases.append(("2sat-%d" % i, n, dt.random_kcnf(rng, n, int(round(rng.uniform(0.8, 1.2) * n)), 2)))
        else:
            n = rng.randint(20, 60)
            cases.append(("4sat-%d" % i, n, dt.random_kcnf(rng, n, int(round(rng.uniform(9.0, 10.8) * n)), 4)))
    return cases


def main():
    dt.tiny_schedules()
    args = dt.parse_args(__doc__)
    dorv = dt.binary(args.bin_dir)
    rng = random.Random(20261221)
    count = 60 if dt.quick() else 330
    f = dt.Failures()
    verdicts = {"SAT": 0, "UNSAT": 0}
    for name, n, clauses in structured(rng) + random_cases(rng, count):
        # The header names the highest variable that occurs, as the reader
        # creates variables up to the highest one it meets.
        n = max(abs(l) for c in clauses for l in c)
        text = dt.cnf_text(n, clauses)
        expected = dt.minisat_verdict(text)
        code, out, err = dt.run([dorv], text)
        lines = out.splitlines()
        f.check(lines[:1] == [dt.BANNER_SCRIPT], "%s: banner line, got %r" % (name, lines[:1]))
        f.check(err == "", "%s: unexpected standard error %r" % (name, err))
        verdicts[expected] += 1
        if expected == "SAT":
            models = dt.v_lines(out)
            f.check(code == 10, "%s: exit code %d, expected 10" % (name, code))
            f.check(dt.s_line(out) == "SATISFIABLE", "%s: verdict %r, minisat SAT" % (name, dt.s_line(out)))
            f.check(len(lines) > 2 and lines[2] == "c solution 1", "%s: missing 'c solution 1'" % name)
            f.check(len(models) == 1, "%s: %d models printed" % (name, len(models)))
            if models:
                f.check(sorted(abs(l) for l in models[0]) == list(range(1, n + 1)),
                        "%s: the model does not give every variable one value" % name)
                f.check(dt.satisfies(models[0], clauses), "%s: the model violates a clause" % name)
        else:
            f.check(code == 20, "%s: exit code %d, expected 20" % (name, code))
            f.check(out == dt.BANNER_SCRIPT + "\ns UNSATISFIABLE\n", "%s: output %r, minisat UNSAT" % (name, out))
    print("verdicts:", verdicts)
    f.check(verdicts["SAT"] >= 50 and verdicts["UNSAT"] >= 50 or dt.quick(), "too few cases of one verdict")
    return f.report("test_cnf_random")


if __name__ == "__main__":
    sys.exit(main())
