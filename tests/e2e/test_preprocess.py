#!/usr/bin/env python3
"""Preprocessing seen from outside.

1. `--printdimacs` prints a formula with the verdict of the input: every
   printed formula is fed to minisat and compared with minisat on the input
   (random 3-SAT near the threshold, and formulas built around gates so that
   subsumption, strengthening and elimination all take part).
2. `-n 0` on formulas with gates lists as many models as clasp counts, all of
   them distinct models of the input: eliminated variables are rebuilt in
   every model.
"""
import re
import sys

import dorvtest as dt


def gate_formula(rng, n):
    """Gates out <-> AND(inputs) (some as the OR dual) plus random clauses,
    with variable n in one of them (the reader creates the variables up to
    the largest one used)."""
    clauses = []
    for _ in range(rng.randint(1, max(1, n // 2))):
        out = rng.randint(1, n)
        inputs = [v if rng.random() < 0.5 else -v
                  for v in rng.sample(range(1, n + 1), min(n, rng.randint(2, 3))) if v != out]
        if not inputs:
            continue
        o = out if rng.random() < 0.5 else -out
        clauses.extend([[-o, l] for l in inputs])
        clauses.append([o] + [-l for l in inputs])
    for _ in range(rng.randint(0, 2 * n)):
        size = rng.choice((2, 3, 3, 4))
        clauses.append([rng.choice((1, -1)) * rng.randint(1, n) for _ in range(size)])
    if all(abs(l) != n for c in clauses for l in c):
        clauses.append([n, rng.choice((1, -1)) * rng.randint(1, n)])
    return clauses


def check_printed_dimacs(fails, dorv, n, clauses, label):
    text = dt.cnf_text(n, clauses)
    code, out, err = dt.run([dorv, "--printdimacs"], text)
    expected = dt.minisat_verdict(text)
    lines = [l for l in out.splitlines() if l and not l.startswith("c")]
    if lines == ["s UNSATISFIABLE"]:
        fails.check(expected == "UNSAT", "%s: dorv finds a contradiction, minisat SAT" % label)
        return
    if not fails.check(code == 0 and lines and lines[0].startswith("p cnf "),
                       "%s: no DIMACS form (exit %d):\n%s%s" % (label, code, out, err)):
        return
    header = lines[0].split()
    body = lines[1:]
    fails.check(int(header[2]) == n, "%s: header declares %s variables, input has %d" % (label, header[2], n))
    fails.check(int(header[3]) == len(body) and all(l.split()[-1] == "0" for l in body),
                "%s: header declares %s clauses, %d printed:\n%s" % (label, header[3], len(body), out))
    printed = "\n".join(lines) + "\n"
    fails.check(dt.minisat_verdict(printed) == expected,
                "%s: printed formula and input differ in satisfiability (input %s):\n%s\n%s"
                % (label, expected, text, printed))


def clasp_count(text):
    _, out = dt.clasp(["-n", "0", "--project=no"], text)
    m = re.search(r"^c Models\s*:\s*(\d+)", out, re.M)
    if not m:
        raise RuntimeError("no model count from clasp:\n" + out)
    return int(m.group(1))


def check_enumeration(fails, dorv, n, clauses, label):
    text = dt.cnf_text(n, clauses)
    code, out, err = dt.run([dorv, "-n", "0"], text)
    expected = clasp_count(text)
    models = dt.v_lines(out)
    if not fails.check(len(models) == expected,
                       "%s: dorv lists %d models, clasp counts %d\n%s" % (label, len(models), expected, text)):
        return
    seen = set()
    for m in models:
        fails.check(sorted(abs(l) for l in m) == list(range(1, n + 1)),
                    "%s: a model does not give every variable one value: %s" % (label, m))
        fails.check(dt.satisfies(m, clauses), "%s: a listed model violates the input: %s\n%s" % (label, m, text))
        key = frozenset(m)
        fails.check(key not in seen, "%s: a model is listed twice: %s" % (label, m))
        seen.add(key)
    fails.check(code == (10 if expected else 20), "%s: exit code %d" % (label, code))


def main():
    args = dt.parse_args(__doc__)
    dorv = dt.binary(args.bin_dir)
    fails = dt.Failures()

    rng = dt.random.Random(4242)
    for i in range(40 if dt.quick() else 200):
        if i % 2 == 0:
            n = rng.randint(10, 60)
            clauses = dt.random_kcnf(rng, n, int(round(4.26 * n)))
        else:
            n = rng.randint(5, 40)
            clauses = gate_formula(rng, n)
        check_printed_dimacs(fails, dorv, n, clauses, "printdimacs case %d" % i)

    rng = dt.random.Random(9001)
    for i in range(30 if dt.quick() else 150):
        n = rng.randint(3, 12)
        check_enumeration(fails, dorv, n, gate_formula(rng, n), "enumeration case %d" % i)

    return fails.report("preprocess")


if __name__ == "__main__":
    sys.exit(main())
