#!/usr/bin/env python3
"""Random 3-SAT near the threshold whose variables are spread over numbers
on both sides of 32768 (the clauses learned then mix variables that fit in
16-bit literals with ones that do not, and 32767 and 32768 occur), as CNF
against minisat (verdict, and the model satisfies every clause) and as a
ground program against `clasp -n 0` (all answer sets)."""
import random
import sys

import dorvtest as dt

LIMIT = 32768


def spread(rng, n):
    """n distinct variable numbers: 32767 and 32768, some just below and
    above them, the rest anywhere up to 34000."""
    numbers = {LIMIT - 1, LIMIT}
    while len(numbers) < n // 2:
        numbers.add(rng.randint(LIMIT - 200, LIMIT + 200))
    while len(numbers) < n:
        numbers.add(rng.randint(1, 34000))
    numbers = list(numbers)
    rng.shuffle(numbers)
    return numbers


def renamed_3sat(rng, n, ratio):
    names = spread(rng, n)
    clauses = dt.random_kcnf(rng, n, int(round(ratio * n)), 3)
    return [[names[abs(l) - 1] * (1 if l > 0 else -1) for l in c] for c in clauses]


def asp_text(clauses):
    """The clauses as constraints over choice atoms x(1..m); the atoms of no
    clause are forced false, so the answer sets are the models over the
    variables that occur."""
    used = sorted({abs(l) for c in clauses for l in c})
    top = max(used)
    lines = ["{ x(1..%d) }." % top, "used(%s)." % ";".join(map(str, used)), ":- x(K), not used(K)."]
    for c in clauses:
        lines.append(":- " + ", ".join(("not x(%d)" % l) if l > 0 else ("x(%d)" % -l) for l in c) + ".")
    return "\n".join(lines) + "\n"


def main():
    args = dt.parse_args(__doc__)
    dorv = dt.binary(args.bin_dir)
    rng = random.Random(20261227)
    f = dt.Failures()
    count = 6 if dt.quick() else 24
    verdicts = {"SAT": 0, "UNSAT": 0}
    for i in range(count):
        name = "3sat-%d" % i
        clauses = renamed_3sat(rng, rng.randint(140, 180), rng.uniform(4.1, 4.5))
        n = max(abs(l) for c in clauses for l in c)
        # The reader takes variable numbers this far above the input's size
        # only from a long enough input.
        text = dt.cnf_text(n, clauses, "padding " + "." * 20000)
        expected = dt.minisat_verdict(text)
        verdicts[expected] += 1
        code, out, err = dt.run([dorv], text)
        f.check(err == "", "%s: unexpected standard error %r" % (name, err))
        f.check(code == (10 if expected == "SAT" else 20), "%s: exit code %d, minisat %s" % (name, code, expected))
        if expected == "SAT":
            models = dt.v_lines(out)
            f.check(len(models) == 1 and dt.satisfies(models[0], clauses), "%s: no model satisfying every clause" % name)
    print("verdicts:", verdicts)
    for i in range(count // 3):
        name = "asp-%d" % i
        clauses = renamed_3sat(rng, rng.randint(100, 120), rng.uniform(4.7, 5.0))
        text = dt.ground(asp_text(clauses))
        diff = dt.dorv_diff_with_clasp(args.bin_dir, text, dt.clasp_answer_sets(text))
        f.check(diff is None, "%s: %s" % (name, diff))
    return f.report("test_large_variable_numbers")


if __name__ == "__main__":
    sys.exit(main())
