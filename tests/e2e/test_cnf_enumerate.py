#!/usr/bin/env python3
"""Model enumeration on CNF: `-n 0` lists every model exactly once, under
both the default and the minisat policy, on random small formulas (models
counted by brute force) and on somewhat larger ones (models listed by
`clasp -n 0 --project=no`); `-n N` stops after N models."""
import itertools
import random
import sys

import dorvtest as dt


def random_formula(rng, n):
    """Mixed clause lengths 1-4 over n variables; the highest variable
    occurs (the reader creates variables up to the highest one it meets)."""
    clauses = []
    for _ in range(rng.randint(n // 2, int(n * rng.uniform(1.0, 4.5)) + 1)):
        k = min(n, rng.choice((1, 2, 2, 3, 3, 3, 4)) if rng.random() < 0.97 else 1)
        clauses.append([v if rng.random() < 0.5 else -v for v in rng.sample(range(1, n + 1), k)])
    if not any(abs(l) == n for c in clauses for l in c):
        clauses.append([n if rng.random() < 0.5 else -n] + [rng.choice((1, -1)) * rng.randint(1, n)])
    return clauses


def brute_force_models(n, clauses):
    models = set()
    for bits in itertools.product((False, True), repeat=n):
        model = frozenset(v if bits[v - 1] else -v for v in range(1, n + 1))
        if dt.satisfies(model, clauses):
            models.add(model)
    return models


def clasp_models(text):
    _, out = dt.clasp(["-n", "0", "--project=no"], text)
    models, current = [], []
    for line in out.splitlines():
        if not line.startswith("v"):
            continue
        for tok in line.split()[1:]:
            if tok == "0":
                models.append(frozenset(current))
                current = []
            else:
                current.append(int(tok))
    return set(models), len(models)


def check_enumeration(f, dorv, name, n, clauses, expected, policy):
    text = dt.cnf_text(n, clauses)
    args = [dorv, "-n", "0"] + policy
    code, out, err = dt.run(args, text)
    label = "%s %s" % (name, " ".join(policy) or "default")
    f.check(err == "", "%s: standard error %r" % (label, err))
    printed = dt.v_lines(out)
    models = [frozenset(m) for m in printed]
    f.check(len(models) == len(set(models)), "%s: a model is printed twice" % label)
    f.check(set(models) == expected, "%s: %d models, expected %d (missing %s, extra %s)"
            % (label, len(set(models)), len(expected), sorted(map(sorted, expected - set(models)))[:2],
               sorted(map(sorted, set(models) - expected))[:2]))
    for m in models:
        f.check(sorted(abs(l) for l in m) == list(range(1, n + 1)),
                "%s: a model does not give every variable one value" % label)
    if expected:
        f.check(code == 10 and dt.s_line(out) == "SATISFIABLE", "%s: exit %d, verdict %r" % (label, code, dt.s_line(out)))
        f.check(("c solution %d" % len(expected)) in out.splitlines(), "%s: solutions are not numbered" % label)
    else:
        f.check(code == 20 and dt.s_line(out) == "UNSATISFIABLE", "%s: exit %d, verdict %r" % (label, code, dt.s_line(out)))
    return len(models)


def main():
    dt.tiny_schedules()
    args = dt.parse_args(__doc__)
    dorv = dt.binary(args.bin_dir)
    rng = random.Random(20261222)
    f = dt.Failures()
    small = 40 if dt.quick() else 300
    medium = 8 if dt.quick() else 60
    counts = {"zero": 0, "one": 0, "many": 0}
    for i in range(small + medium):
        if i < small:
            n = rng.randint(1, 12)
            clauses = random_formula(rng, n)
            expected = brute_force_models(n, clauses)
        else:
            n = rng.randint(14, 24)
            clauses = random_formula(rng, n)
            clauses += dt.random_kcnf(rng, n, int(n * 2.5), 3)
            expected, listed = clasp_models(dt.cnf_text(n, clauses))
            f.check(listed == len(expected), "case %d: clasp lists a model twice" % i)
        counts["zero" if not expected else "one" if len(expected) == 1 else "many"] += 1
        for policy in ([], ["--minisat-policy"]):
            check_enumeration(f, dorv, "case %d (%d vars)" % (i, n), n, clauses, expected, policy)
        # A limit stops the enumeration after that many models.
        if len(expected) >= 3:
            limit = rng.randint(1, len(expected) - 1)
            code, out, _ = dt.run([dorv, "-n", str(limit)], dt.cnf_text(n, clauses))
            models = [frozenset(m) for m in dt.v_lines(out)]
            f.check(len(models) == limit and set(models) <= expected and code == 10,
                    "case %d: -n %d printed %d models (exit %d)" % (i, limit, len(models), code))
    print("model counts:", counts)
    f.check(dt.quick() or min(counts.values()) >= 10, "too few formulas of one kind: %r" % counts)
    return f.report("test_cnf_enumerate")


if __name__ == "__main__":
    sys.exit(main())
