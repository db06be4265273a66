#!/usr/bin/env python3
"""Preprocessing seen from outside.

1. `--printdimacs` prints a formula with the verdict of the input: every
   printed formula is fed to minisat and compared with minisat on the input
   (random 3-SAT near the threshold and formulas built around gates, so that
   subsumption, strengthening and elimination all take part).
2. `-n 0` on formulas with gates lists as many models as clasp finds, all of
   them distinct models of the input: eliminated variables are rebuilt in
   every model.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

QUICK = os.environ.get("DORV_TEST_QUICK") == "1"


def random_3sat(rng, n, ratio=4.26):
    m = max(1, int(round(n * ratio)))
    return n, [[rng.choice((1, -1)) * v for v in rng.sample(range(1, n + 1), 3)] for _ in range(m)]


def gate_formula(rng, n):
    """Gates out <-> AND(inputs) (or their OR dual) plus random clauses."""
    clauses = []
    for _ in range(rng.randint(1, max(1, n // 2))):
        out = rng.randint(1, n)
        inputs = [rng.choice((1, -1)) * v for v in rng.sample(range(1, n + 1), min(n, rng.randint(2, 3))) if v != out]
        if not inputs:
            continue
        o = out if rng.random() < 0.5 else -out
        clauses.extend([[-o, l] for l in inputs])
        clauses.append([o] + [-l for l in inputs])
    for _ in range(rng.randint(0, 2 * n)):
        size = rng.choice((2, 3, 3, 4))
        clauses.append([rng.choice((1, -1)) * rng.randint(1, n) for _ in range(size)])
    return n, clauses


def dimacs(n, clauses):
    lines = ["p cnf %d %d" % (n, len(clauses))]
    lines += [" ".join(map(str, c)) + " 0" for c in clauses]
    return "\n".join(lines) + "\n"


def run(cmd, text):
    return subprocess.run(cmd, input=text, capture_output=True, text=True, timeout=120)


def minisat_verdict(text):
    with tempfile.NamedTemporaryFile("w", suffix=".cnf", delete=False) as f:
        f.write(text)
        name = f.name
    try:
        r = subprocess.run(["minisat", "-verb=0", name], capture_output=True, text=True, timeout=120)
    finally:
        os.unlink(name)
    if r.returncode not in (10, 20):
        raise RuntimeError("minisat failed (%d): %s" % (r.returncode, r.stdout + r.stderr))
    return r.returncode == 10


def check_printed_dimacs(dorv, n, clauses, label):
    text = dimacs(n, clauses)
    r = run([dorv, "--printdimacs"], text)
    if r.returncode not in (0, 10, 20):
        return "%s: dorv --printdimacs exit %d: %s" % (label, r.returncode, r.stderr)
    expected = minisat_verdict(text)
    lines = [l for l in r.stdout.splitlines() if l and not l.startswith("c")]
    if lines and lines[0] == "s UNSATISFIABLE":
        return None if not expected else "%s: dorv says UNSATISFIABLE, minisat SATISFIABLE" % label
    if not lines or not lines[0].startswith("p cnf "):
        return "%s: no DIMACS header in:\n%s" % (label, r.stdout)
    header = lines[0].split()
    body = lines[1:]
    if int(header[2]) != n:
        return "%s: header declares %s variables, input has %d" % (label, header[2], n)
    if int(header[3]) != len(body) or any(not l.endswith(" 0") and l != "0" for l in body):
        return "%s: header declares %s clauses, %d lines printed:\n%s" % (label, header[3], len(body), r.stdout)
    printed = "\n".join(lines) + "\n"
    if minisat_verdict(printed) != expected:
        return "%s: printed formula is %s, input is %s:\n%s" % (
            label, "SAT" if not expected else "UNSAT", "SAT" if expected else "UNSAT", printed)
    return None


def satisfies(clauses, model):
    return all(any((l > 0) == model[abs(l)] for l in c) for c in clauses)


def clasp_count(text):
    r = subprocess.run(["clasp", "-n", "0", "--project=no"], input=text, capture_output=True, text=True, timeout=120)
    m = re.search(r"^c Models\s*:\s*(\d+)", r.stdout, re.M)
    if not m:
        raise RuntimeError("no model count from clasp: " + r.stdout)
    return int(m.group(1))


def check_enumeration(dorv, n, clauses, label):
    text = dimacs(n, clauses)
    r = run([dorv, "-n", "0"], text)
    expected = clasp_count(text)
    models = []
    for line in r.stdout.splitlines():
        if line.startswith("v"):
            values = [int(x) for x in line[1:].split()]
            model = [None] * (n + 1)
            for x in values:
                model[abs(x)] = x > 0
            if sorted(abs(x) for x in values) != list(range(1, n + 1)):
                return "%s: model line does not assign every variable once: %s" % (label, line)
            models.append(tuple(model))
    if len(models) != expected:
        return "%s: dorv lists %d models, clasp counts %d\n%s" % (label, len(models), expected, text)
    if len(set(models)) != len(models):
        return "%s: a model is listed twice\n%s" % (label, text)
    for model in models:
        if not satisfies(clauses, model):
            return "%s: a listed model violates the input\n%s" % (label, text)
    if r.returncode != (10 if expected else 20):
        return "%s: exit code %d" % (label, r.returncode)
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin-dir", required=True)
    args = ap.parse_args()
    dorv = os.path.join(args.bin_dir, "dorv-script")

    failures = []
    cases = 0
    rng = random.Random(4242)
    for i in range(40 if QUICK else 200):
        if i % 2 == 0:
            n, clauses = random_3sat(rng, rng.randint(10, 60))
        else:
            n, clauses = gate_formula(rng, rng.randint(5, 40))
        cases += 1
        err = check_printed_dimacs(dorv, n, clauses, "printdimacs case %d" % i)
        if err:
            failures.append(err)

    rng = random.Random(9001)
    for i in range(30 if QUICK else 120):
        n, clauses = gate_formula(rng, rng.randint(3, 12))
        cases += 1
        err = check_enumeration(dorv, n, clauses, "enumeration case %d" % i)
        if err:
            failures.append(err)

    for f in failures[:10]:
        print("FAIL", f)
    print("%d passed, %d failed" % (cases - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
