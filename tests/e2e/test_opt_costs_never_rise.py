#!/usr/bin/env python3
"""The improving answer sets of an optimization run improve: on random
programs with 2 or 3 levels, under every algorithm word and in every output
form, each printed answer set is one of the program's, its cost line is its
own cost, the costs go strictly down (lexicographically, highest level
first), and the last one is clasp's optimum, proven.  The forms that keep
one answer (--multi, --printlatestmodel) keep that optimum; the DIMACS
form's o lines show the lowest level of the default form's costs, in the
same order."""
import concurrent.futures
import random
import sys

import dorvtest as t
from gen_weak_programs import program_cost, random_program

ALGORITHMS = ["oll", "pmres", "opt", "basic", "mgd", "interleaving-choices", "interleaving-restarts"]


def check_runs(dorv, g, elements, answer_sets, expected):
    """The faults of every algorithm and form on one ground program."""
    faults = []
    for algorithm in ALGORITHMS:
        default_costs = None
        for form, options in t.OUTPUT_FORMS:
            code, out, err = t.run([dorv, "--weakconstraints-algorithm=" + algorithm] + options, g)
            got = t.FormOutput(form, out)
            name = "%s %s" % (algorithm, form)
            problems = list(got.bad[:3])
            if err or code != (10 if form == "dimacs" else 30) or not got.optimum:
                problems.append("exit %d, OPTIMUM %s, stderr %r" % (code, got.optimum, err[:200]))
            costs = [c for _, c in got.answers]
            if form == "dimacs":
                # o lines: the lowest level only, which may go up.
                if default_costs is not None and costs != [c[-1:] for c in default_costs]:
                    problems.append("o lines %s, default form's costs %s" % (costs, default_costs))
            else:
                for answer_set, cost in got.answers:
                    if answer_set not in answer_sets:
                        problems.append("%s is no answer set" % sorted(answer_set))
                    elif cost != program_cost(answer_set, elements):
                        problems.append("COST %s after %s" % (cost, sorted(answer_set)))
                for before, after in zip(costs, costs[1:]):
                    if before is not None and after is not None and not after < before:
                        problems.append("COST %s after %s" % (after, before))
                if not costs or costs[-1] != expected:
                    problems.append("last cost %s, clasp's optimum %s" % (costs[-1:] or None, expected))
                if form == "default":
                    default_costs = costs
            if problems:
                faults.append("%s: %s" % (name, "; ".join(map(str, problems[:4]))))
    return faults


def main():
    dorv = t.binary(t.parse_args(__doc__).bin_dir)
    f = t.Failures()
    count = 40 if t.quick() else 320
    rng = random.Random(25)
    cases = []
    while len(cases) < count:
        text, elements = random_program(rng, tight=len(cases) % 3 != 2, levels=(2, 3))
        g = t.ground(text)
        answer_sets = set(t.clasp_all_answer_sets(g))
        if not answer_sets:
            continue
        expected = t.clasp_optimum(g)
        if expected == []:  # clasp: nothing left to optimize, every cost 0
            expected = [0] * len({p for p, _, _, _ in elements})
        cases.append((text, g, elements, answer_sets, expected))
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        results = pool.map(lambda c: (c[0], check_runs(dorv, c[1], c[2], c[3], c[4])), cases)
        for number, (text, faults) in enumerate(results):
            f.check(not faults, "program %d:\n%s\n%s" % (number, "\n".join(faults), text))
    return f.report("test_opt_costs_never_rise")


if __name__ == "__main__":
    sys.exit(main())
