#!/usr/bin/env python3
"""WCNF input: soft clauses become weighted optimization literals. Checks the
DIMACS output form of optimization (c solution / v / o lines, lower bounds as
comments, s OPTIMUM FOUND with exit code 10), the reader's special cases, and
the optimum of random small formulas against brute force."""
import random
import re
import sys

import dorvtest

BANNER = dorvtest.BANNER_SCRIPT + "\n"
failures = dorvtest.Failures()
check = failures.check


def run(binary, args, stdin=""):
    return dorvtest.run([binary] + args, stdin)


def wcnf_text(nvars, top, hard, soft):
    lines = ["p wcnf %d %d %d" % (nvars, len(hard) + len(soft), top)]
    lines += ["%d %s0" % (top, "".join("%d " % l for l in c)) for c in hard]
    lines += ["%d %s0" % (w, "".join("%d " % l for l in c)) for w, c in soft]
    return "\n".join(lines) + "\n"


def cost(model, soft):
    true = set(model)
    return sum(w for w, c in soft if not any(l in true for l in c))


def brute_force_optimum(nvars, hard, soft):
    best = None
    for bits in range(1 << nvars):
        model = [(v if bits >> (v - 1) & 1 else -v) for v in range(1, nvars + 1)]
        if dorvtest.satisfies(model, hard):
            c = cost(model, soft)
            best = c if best is None or c < best else best
    return best


def optimization_form(out):
    """Splits a WCNF run's output into [(model, cost)], lower bounds and the
    final s line; None when the lines are not in the expected form."""
    lines = out.split("\n")
    if lines[0] + "\n" != BANNER or lines[-1] != "":
        return None
    models, bounds, verdict, k = [], [], None, 1
    i = 1
    while i < len(lines) - 1:
        line = lines[i]
        if line == "c solution %d" % k:
            v, o = lines[i + 1], lines[i + 2] if i + 2 < len(lines) else ""
            if not re.fullmatch(r"v(?: -?\d+)*", v) or not re.fullmatch(r"o \d+", o):
                return None
            models.append(([int(x) for x in v.split()[1:]], int(o[2:])))
            k, i = k + 1, i + 3
        elif re.fullmatch(r"c lower bound \d+", line):
            bounds.append(int(line.split()[-1]))
            i += 1
        elif line.startswith("s ") and i == len(lines) - 2:
            verdict = line[2:]
            i += 1
        else:
            return None
    return models, bounds, verdict


def exact_cases(binary):
    cases = [
        # (name, input, exit code, optimum or None for no model)
        ("hard clauses unsatisfiable", "p wcnf 1 3 10\n10 1 0\n10 -1 0\n3 1 0\n", 20, None),
        # An empty soft clause is a constant cost, not a contradiction.
        ("empty soft clause", "p wcnf 1 2 10\n10 1 0\n4 0\n", 10, 4),
        ("only empty soft clauses", "p wcnf 0 2 10\n4 0\n5 0\n", 10, 9),
        # A soft clause false at level 0 costs its weight in every model.
        ("soft clause false by facts", "p wcnf 2 3 10\n10 -1 0\n3 1 0\n2 -2 0\n", 10, 3),
        ("tautological soft clause", "p wcnf 1 2 10\n10 1 0\n6 -1 1 0\n", 10, 0),
        # Any weight from the top up is hard: here the two clauses contradict.
        ("weight above the top is hard", "p wcnf 1 2 10\n10 1 0\n12 -1 0\n", 20, None),
        ("zero cost optimum", "p wcnf 2 2 5\n3 1 0\n3 2 0\n", 10, 0),
    ]
    for name, text, code, optimum in cases:
        rc, out, err = run(binary, [], text)
        check(rc == code and err == "", "%s: exit %d, stderr %r" % (name, rc, err))
        if optimum is None:
            check(out == BANNER + "s UNSATISFIABLE\n", "%s: %r" % (name, out))
            continue
        form = optimization_form(out)
        check(form is not None and form[2] == "OPTIMUM FOUND" and form[0] and form[0][-1][1] == optimum,
              "%s: %r" % (name, out))
    # The relaxation variables are hidden: v lines list the declared variables only.
    rc, out, err = run(binary, [], "p wcnf 2 2 9\n1 1 0\n1 -1 2 0\n")
    form = optimization_form(out)
    check(form is not None and all(sorted(abs(l) for l in m) == [1, 2] for m, _ in form[0]),
          "relaxation variables printed: %r" % out)
    # No top weight on the header line (or 0): no clause is hard, every one is
    # soft with its weight; the optimum gives up the clause of weight 2.
    for header in ("p wcnf 3 2", "p wcnf 3 2 0"):
        rc, out, err = run(binary, [], header + "\n3 1 0\n2 -1 0\n")
        form = optimization_form(out)
        check(rc == 10 and form is not None and form[2] == "OPTIMUM FOUND" and form[0][-1][1] == 2,
              "%s without a top weight: %d %r" % (header, rc, out))
    for name, text in (("soft clause above the declared variables", "p wcnf 2 1 10\n3 3 0\n"),
                       ("hard clause above the declared variables", "p wcnf 2 2 10\n3 1 0\n10 1 3 0\n")):
        rc, out, err = run(binary, [], text)
        check((rc, out, err) == (100, BANNER, "Error during parsing: Wrong number of variables.\n"),
              "%s: %d %r %r" % (name, rc, out, err))


def random_cases(binary, quick):
    rng = random.Random(515)
    algorithms = [[], ["--weakconstraints-algorithm=basic"]]
    for i in range(12 if quick else 60):
        nvars = rng.randint(2, 10)
        hard = [[rng.choice([-1, 1]) * rng.randint(1, nvars) for _ in range(rng.randint(1, 3))]
                for _ in range(rng.randint(0, 2 * nvars))]
        soft = [(rng.randint(1, 9), [rng.choice([-1, 1]) * rng.randint(1, nvars)
                                     for _ in range(rng.randint(0, 3))])
                for _ in range(rng.randint(1, 2 * nvars))]
        top = sum(w for w, _ in soft) + 1
        optimum = brute_force_optimum(nvars, hard, soft)
        args = algorithms[i % len(algorithms)]
        rc, out, err = run(binary, args, wcnf_text(nvars, top, hard, soft))
        name = "random %d %s" % (i, args)
        if optimum is None:
            check(rc == 20 and out == BANNER + "s UNSATISFIABLE\n", "%s: expected UNSAT, %d %r" % (name, rc, out))
            continue
        form = optimization_form(out)
        if not check(rc == 10 and form is not None and form[2] == "OPTIMUM FOUND", "%s: %d %r" % (name, rc, out)):
            continue
        models, bounds, _ = form
        costs = [c for _, c in models]
        check(costs and costs[-1] == optimum, "%s: optimum %s, expected %d" % (name, costs[-1:], optimum))
        check(costs == sorted(costs, reverse=True) and len(set(costs)) == len(costs),
              "%s: costs do not improve: %s" % (name, costs))
        check(all(b <= optimum for b in bounds), "%s: a lower bound above the optimum: %s" % (name, bounds))
        # Each o line is the cost of the model before it, although the
        # engine may count a relaxation literal whose clause holds.
        for model, c in models:
            check(dorvtest.satisfies(model, hard) and cost(model, soft) == c,
                  "%s: model %s with o %d (its cost %d)" % (name, model, c, cost(model, soft)))
        check(cost(models[-1][0], soft) == optimum, "%s: the last model is not optimal" % name)


def main():
    binary = dorvtest.binary(dorvtest.parse_args().bin_dir)
    exact_cases(binary)
    random_cases(binary, dorvtest.quick())
    return failures.report("test_dimacs_wcnf")


if __name__ == "__main__":
    sys.exit(main())
