#!/usr/bin/env python3
"""Differential test of optimization over random WCNF formulas and random
programs with #minimize statements (fixed seeds): the optimum agrees with
clasp (with a brute-force optimum for weights beyond clasp's range), every
printed cost is the cost of the model printed before it, costs never get
worse, lower bounds never exceed the optimum, and the verdicts and exit codes
are those of a proven optimum."""
import random
import subprocess
import sys

import dorvtest as t
from gen_weak_programs import program_cost, random_program

# Option sets cycled through the cases; the algorithm words that have no
# algorithm of their own yet run the default one.
OPTION_SETS = [
    [], ["--disable-stratification"], ["--enable-disjcores"], ["--minimize-unsatcore"],
    ["--compute-firstmodel"], ["--enable-disjcores", "--minimize-unsatcore"],
    ["--weakconstraints-algorithm=oll"], ["--weakconstraints-algorithm=pmres"],
]


def random_wcnf(rng, kind):
    n = rng.randint(2, 11)
    def clause(k):
        return [v if rng.random() < 0.5 else -v for v in rng.sample(range(1, n + 1), min(k, n))]
    hard = [clause(rng.randint(1, 3)) for _ in range(rng.randint(0, 2 * n))]
    if kind == "unit":
        weight = lambda: 1
    elif kind == "small":
        weight = lambda: rng.randint(1, 12)
    elif kind == "int32":
        weight = lambda: rng.randint(1, 2 ** 27)
    else:  # beyond clasp's range: checked against a brute-force optimum
        weight = lambda: rng.randint(2 ** 40, 2 ** 56)
    soft = [(weight(), clause(rng.randint(1, 2))) for _ in range(rng.randint(1, 2 * n))]
    return n, hard, soft


def check_wcnf(f, dorv, rng, case, options):
    kind = ("unit", "small", "int32", "huge")[case % 4]
    n, hard, soft = random_wcnf(rng, kind)
    text = t.write_wcnf(n, hard, soft)
    expected = t.brute_force_wcnf(n, hard, soft) if kind == "huge" else t.clasp_optimum(text)
    if isinstance(expected, list):
        expected = expected[0] if expected else 0  # [] when nothing is left to optimize
    code, out, _ = t.run([dorv] + options, text)
    models, bounds, verdict = t.parse_dimacs_optimization(out)
    name = "wcnf case %d (%s, %s)" % (case, kind, " ".join(options))
    if expected is None:
        f.check(verdict == "UNSATISFIABLE" and code == 20 and not models,
                "%s: expected UNSATISFIABLE/20, got %s/%d" % (name, verdict, code))
        return
    f.check(verdict == "OPTIMUM FOUND" and code == 10,
            "%s: expected OPTIMUM FOUND/10, got %s/%d" % (name, verdict, code))
    f.check(bool(models) and models[-1][1] == expected,
            "%s: optimum %s, expected %d\n%s" % (name, models[-1][1] if models else None, expected, text))
    previous = None
    for model, cost in models:
        f.check(sorted(abs(l) for l in model) == list(range(1, n + 1)), "%s: v line %s" % (name, model))
        f.check(all(any(l in model for l in c) for c in hard), "%s: model breaks a hard clause" % name)
        # The o line is the cost of the printed assignment, although the
        # engine may count a relaxation literal whose clause holds.
        f.check(cost == t.wcnf_cost(model, soft), "%s: o %s after a model of cost %d"
                % (name, cost, t.wcnf_cost(model, soft)))
        f.check(previous is None or cost is None or cost < previous, "%s: cost %s after %s" % (name, cost, previous))
        previous = cost
    f.check(all(b <= expected for b in bounds), "%s: lower bounds %s above %d" % (name, bounds, expected))


def check_program(f, dorv, rng, case, options):
    text, elements = random_program(rng, tight=case % 3 != 2)
    name = "program case %d (%s)" % (case, " ".join(options))
    g = t.ground(text)
    answer_sets = set(t.clasp_all_answer_sets(g))
    # The optimum over every answer set, and clasp's, which must agree
    # (clasp 3.3.5 may not finish when a level repeats a literal).
    expected = min((program_cost(m, elements) for m in answer_sets), default=None)
    try:
        theirs = t.clasp_optimum(g, timeout=10)
        f.check(theirs == expected or (theirs == [] and not any(expected)),
                "%s: clasp's optimum %s, over all answer sets %s\n%s" % (name, theirs, expected, text))
    except subprocess.TimeoutExpired:
        pass
    code, out, _ = t.run([dorv] + options, g)
    runs, optimum, incoherent = t.parse_dorv_optimization(out)
    if expected is None:
        f.check(incoherent and not runs and not optimum, "%s: expected INCOHERENT\n%s%s" % (name, text, out))
        return
    f.check(optimum and not incoherent and code == 30,
            "%s: expected OPTIMUM and exit 30, got rc %d\n%s%s" % (name, code, text, out))
    f.check(bool(runs) and runs[-1][1] == expected,
            "%s: optimum %s, expected %s\n%s%s" % (name, runs[-1][1] if runs else None, expected, text, out))
    previous = None
    for answer_set, costs in runs:
        f.check(answer_set in answer_sets, "%s: %s is no answer set\n%s" % (name, answer_set, text))
        f.check(costs == program_cost(answer_set or frozenset(), elements),
                "%s: COST %s after %s\n%s" % (name, costs, sorted(answer_set or []), text))
        # The highest level never gets worse.
        f.check(previous is None or costs is None or costs[0] <= previous,
                "%s: highest level %s after %s" % (name, costs, previous))
        previous = costs[0] if costs else previous
    # The multi output: lower bounds ("l") of a level never exceed its
    # optimum, and the last model with its costs and OPTIMUM at the end.
    code, out, _ = t.run([dorv, "--multi"] + options, g)
    lines = out.splitlines()
    bounds = [int(l.split()[1]) for l in lines if l.startswith("l ")]
    limit = expected[0] if len(expected) == 1 else max(expected)
    f.check(all(b <= limit for b in bounds), "%s: multi lower bounds %s above %s" % (name, bounds, expected))
    costs_lines = [l for l in lines if l.startswith("COST")]
    f.check(code == 30 and lines[-1:] == ["OPTIMUM"] and len(costs_lines) == 1 and
            [int(x.split("@")[0]) for x in costs_lines[0].split()[1:]] == expected,
            "%s: multi output\n%s" % (name, out))


def main():
    t.tiny_schedules()
    args = t.parse_args(__doc__)
    dorv = t.binary(args.bin_dir)
    f = t.Failures()
    rng = random.Random(8080)
    wcnf_cases, program_cases = (40, 30) if t.quick() else (220, 160)
    for case in range(wcnf_cases):
        check_wcnf(f, dorv, rng, case, OPTION_SETS[case % len(OPTION_SETS)])
    for case in range(program_cases):
        check_program(f, dorv, rng, case, OPTION_SETS[case % len(OPTION_SETS)])
    sys.exit(f.report("test_opt_random"))


if __name__ == "__main__":
    main()
