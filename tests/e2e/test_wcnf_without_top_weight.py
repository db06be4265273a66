#!/usr/bin/env python3
"""WCNF in the weighted MaxSAT form without a top weight ("p wcnf V C", or a
top weight of 0): no clause is hard, every clause is soft with its weight.
Random formulas in both header forms, in both programs, against clasp's
optimum: o lines, s OPTIMUM FOUND, exit code 10, and a last model that costs
the optimum."""
import random
import sys

import dorvtest

failures = dorvtest.Failures()
check = failures.check


def text_of(header, soft):
    lines = [header] + ["%d %s 0" % (w, " ".join(map(str, c))) for w, c in soft]
    return "\n".join(lines) + "\n"


def random_soft(rng):
    nvars = rng.randint(1, 12)
    soft = [(rng.randint(1, 20), [rng.choice([-1, 1]) * rng.randint(1, nvars)
                                  for _ in range(rng.randint(1, 3))])
            for _ in range(rng.randint(1, 3 * nvars))]
    return nvars, soft


def check_run(bin_dir, program, name, text, soft, optimum, args=()):
    rc, out, err = dorvtest.run([dorvtest.binary(bin_dir, program), *args], text)
    models, bounds, verdict = dorvtest.parse_dimacs_optimization(out)
    what = "%s %s %s" % (program, name, list(args))
    if not check(rc == 10 and err == "" and verdict == "OPTIMUM FOUND" and models,
                 "%s: exit %d, verdict %s, stderr %r\n%s%s" % (what, rc, verdict, err, text, out)):
        return
    check(models[-1][1] == optimum, "%s: last o %s, clasp's optimum %d" % (what, models[-1][1], optimum))
    check(dorvtest.wcnf_cost(models[-1][0], soft) == optimum,
          "%s: the last model %s costs %d" % (what, models[-1][0], dorvtest.wcnf_cost(models[-1][0], soft)))


def main():
    bin_dir = dorvtest.parse_args().bin_dir
    # The case of the report: clasp gives up the clause of weight 1.
    exact = "p wcnf 1 2\n5 1 0\n1 -1 0\n"
    for program in ("dorv-script", "dorv-domain"):
        rc, out, err = dorvtest.run([dorvtest.binary(bin_dir, program)], exact)
        answer = [line for line in out.splitlines() if not line.startswith("c ")]
        check(rc == 10 and answer == ["v 1", "o 1", "s OPTIMUM FOUND"] and err == "",
              "%s on %r: %d %r %r" % (program, exact, rc, out, err))
    rng = random.Random(2201)
    algorithms = [(), ("--weakconstraints-algorithm=basic",), ("--weakconstraints-algorithm=pmres",)]
    for i in range(40 if dorvtest.quick() else 300):
        nvars, soft = random_soft(rng)
        header = "p wcnf %d %d%s" % (nvars, len(soft), " 0" if i % 2 else "")
        text = text_of(header, soft)
        optimum = dorvtest.clasp_optimum(text)
        if not check(optimum is not None, "clasp found no optimum for\n" + text):
            continue
        optimum = optimum[0] if optimum else 0
        for program in ("dorv-script", "dorv-domain"):
            check_run(bin_dir, program, "random %d" % i, text, soft, optimum, algorithms[i % len(algorithms)])
    return failures.report("test_wcnf_without_top_weight")


if __name__ == "__main__":
    sys.exit(main())
