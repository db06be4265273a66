#!/usr/bin/env python3
"""A WCNF run prints each model with its own cost.  The engine reads a soft
clause C as (C v ~r) and pays its weight when ~r is true, but ~r may be true
while C holds by its own literals, so the engine's cost of a model can be
above the model's cost.  Random formulas (fixed seeds: with and without hard
clauses, with and without a top weight, unit to 56-bit weights) under every
algorithm word, in dorv-script and dorv-domain: every o line is the total
weight of the soft clauses that the v line before it falsifies, each v line
satisfies the hard clauses, the o values strictly decrease (a model found
again at a lower engine cost is not printed again) and the last one is the
optimum (clasp's; brute force beyond clasp's weights)."""
import random
import sys

import dorvtest as t
from test_opt_random import random_wcnf

WORDS = ["oll", "pmres", "opt", "basic", "mgd", "interleaving-choices", "interleaving-restarts"]
PROGRAMS = ["dorv-script", "dorv-domain"]
# Cycled through the formulas, on top of the algorithm word.
EXTRAS = [[], ["--compute-firstmodel"], ["--disable-stratification"], ["--enable-disjcores"],
          ["--minimize-unsatcore"]]
SHAPES = ["hard clauses", "no hard clause", "no top weight"]

# examples/maxsat.wcnf, where basic printed a model of cost 4 with o 15 and
# then again with o 10 and o 5, and oll a model of cost 4 with o 10.
REPORTED = ("examples/maxsat.wcnf", 3, [], [(4, [1, 2]), (3, [-1]), (2, [-2, 3]), (5, [-3]), (1, [-2, -3])],
            False, "huge")


def formulas(rng, count):
    """(name, variables, hard, soft, top weight given, weight kind)."""
    yield REPORTED
    for case in range(count):
        shape = SHAPES[case % len(SHAPES)]
        kind = ("unit", "small", "int32", "huge")[case // len(SHAPES) % 4]
        n, hard, soft = random_wcnf(rng, kind)
        yield ("formula %d (%s, %s weights)" % (case, shape, kind), n, hard if shape == SHAPES[0] else [], soft,
               shape != "no top weight", kind)


def optimum_of(n, hard, soft, text, kind):
    """The optimum cost, None without a model of the hard clauses."""
    if kind == "huge":
        return t.brute_force_wcnf(n, hard, soft)
    expected = t.clasp_optimum(text)
    if expected is None:
        return None
    return expected[0] if expected else 0  # [] when every model costs 0


def check_run(f, bin_dir, program, name, args, text, hard, soft, optimum):
    code, out, err = t.run([t.binary(bin_dir, program), *args], text)
    what = "%s, %s %s" % (name, program, " ".join(args))
    got = t.FormOutput("dimacs", out)
    if not f.check(not got.bad and err == "", "%s: lines %s, stderr %r\n%s" % (what, got.bad, err, out)):
        return
    if optimum is None:
        f.check(code == 20 and got.incoherent and not got.answers, "%s: exit %d, not UNSATISFIABLE\n%s"
                % (what, code, out))
        return
    if not f.check(code == 10 and got.verdicts == ["OPTIMUM FOUND"] and got.answers,
                   "%s: exit %d, verdicts %s\n%s" % (what, code, got.verdicts, out)):
        return
    previous = None
    for model, cost in got.answers:
        own = t.wcnf_cost(model, soft)
        f.check(cost == [own], "%s: o %s after %s, which costs %d\n%s%s" % (what, cost, model, own, text, out))
        f.check(t.satisfies(model, hard), "%s: %s breaks a hard clause" % (what, model))
        f.check(previous is None or cost is None or cost[0] < previous,
                "%s: o %s after o %s\n%s" % (what, cost, previous, out))
        previous = cost[0] if cost else previous
    last = got.answers[-1][1]
    f.check(last == [optimum], "%s: last o %s, the optimum is %d\n%s%s" % (what, last, optimum, text, out))


def main():
    bin_dir = t.parse_args(__doc__).bin_dir
    f = t.Failures()
    rng = random.Random(2517)
    for index, (name, n, hard, soft, top, kind) in enumerate(formulas(rng, 15 if t.quick() else 240)):
        text = t.write_wcnf(n, hard, soft, top_weight=top)
        optimum = optimum_of(n, hard, soft, text, kind)
        extras = EXTRAS[index % len(EXTRAS)]
        for word in WORDS:
            for program in PROGRAMS:
                check_run(f, bin_dir, program, name, ["--weakconstraints-algorithm=" + word] + extras, text, hard,
                          soft, optimum)
    return f.report("test_wcnf_cost_of_printed_model")


if __name__ == "__main__":
    sys.exit(main())
