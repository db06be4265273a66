#!/usr/bin/env python3
"""Every optimization algorithm (opt, basic, mgd, oll, pmres and the two
interleavings of oll with model searches) on programs with one and several
priority levels, weighted and unweighted, incoherent ones and zero-cost
optima, and on random #minimize programs and random WCNF formulas (fixed
seeds): the optimum agrees with clasp --opt-mode=opt (or a brute-force one),
every COST line is the cost of the answer set printed before it, the highest
level never gets worse, and a proven optimum ends with OPTIMUM and exit code
30 (INCOHERENT and exit code 0 without an answer set)."""
import random
import sys

import dorvtest as t
from test_opt_random import check_program, check_wcnf, program_cost

WORDS = ["opt", "basic", "mgd", "oll", "pmres", "interleaving-choices", "interleaving-restarts"]


def program(choices, rules, elements):
    """A program text from choice atoms, rule lines and #minimize elements
    (priority, weight, atom, positive)."""
    lines = ["{ %s }." % "; ".join(choices)] + rules
    for k, (p, w, atom, positive) in enumerate(elements):
        lines.append("#minimize { %d@%d,%d : %s%s }." % (w, p, k, "" if positive else "not ", atom))
    return "\n".join(lines) + "\n"


def cover(n, edges, weights=None, levels=1):
    """A vertex cover of a graph; the vertices cost their weights at the
    first level and, with two levels, the odd ones cost 1 more at the second."""
    choices = ["v%d" % i for i in range(n)]
    rules = [":- not v%d, not v%d." % e for e in edges]
    elements = [(1, (weights or [1] * n)[i], "v%d" % i, True) for i in range(n)]
    if levels == 2:
        elements += [(2, 1, "v%d" % i, True) for i in range(1, n, 2)]
    return program(choices, rules, elements)


def ring(n):
    return [(i, (i + 1) % n) for i in range(n)]


PROGRAMS = [
    ("unweighted cover of a ring", cover(9, ring(9))),
    ("weighted cover", cover(8, ring(8) + [(0, 4), (2, 6)], [3, 1, 4, 1, 5, 9, 2, 6])),
    ("two levels", cover(8, ring(8) + [(1, 5)], [2, 1, 2, 1, 2, 1, 2, 1], levels=2)),
    ("three levels with negative literals", program(
        ["a", "b", "c", "d", "e"], [":- a, b.", ":- not c, not d.", "e :- a, c."],
        [(1, 2, "a", False), (1, 1, "e", True), (3, 1, "c", True), (3, 1, "d", True), (2, 4, "b", False),
         (2, 1, "d", False)])),
    ("zero-cost optimum after costly models", program(
        ["a", "b", "c", "d"], ["x :- not a, not b.", ":- x, c.", "y :- d."],
        [(1, 5, "a", True), (1, 5, "b", True), (1, 1, "c", True), (2, 3, "y", True)])),
    ("cost fixed by facts only", program(
        ["a", "b"], ["f.", ":- a.", ":- b."], [(1, 4, "f", True), (1, 2, "a", True), (2, 1, "b", True)])),
    ("incoherent", program(["a", "b"], [":- a.", ":- not a."], [(1, 1, "b", True)])),
    ("incoherent with a hard core", program(
        ["p%d_%d" % (i, h) for i in range(5) for h in range(4)],
        [":- %s." % ", ".join("not p%d_%d" % (i, h) for h in range(4)) for i in range(5)] +
        [":- p%d_%d, p%d_%d." % (i, h, j, h) for h in range(4) for i in range(5) for j in range(i + 1, 5)],
        [(1, 1, "p%d_0" % i, True) for i in range(5)])),
]


def elements_of(text):
    """The #minimize elements of a text written by program()."""
    out = []
    for line in text.splitlines():
        if line.startswith("#minimize"):
            wp, lit = line[len("#minimize { "):-len(" }.")].split(" : ")
            w, rest = wp.split("@")
            p = rest.split(",")[0]
            positive = not lit.startswith("not ")
            out.append((int(p), int(w), lit[4:] if not positive else lit, positive))
    return out


def check_run(f, name, expected, answer_sets, elements, code, out, first_model):
    runs, optimum, incoherent = t.parse_dorv_optimization(out)
    if expected is None:
        f.check(incoherent and not runs and not optimum and code == 0, "%s: expected INCOHERENT\n%s" % (name, out))
        return
    full = expected or [0] * len({p for p, _, _, _ in elements})
    f.check(optimum and not incoherent and code == 30 and out.endswith("OPTIMUM\n"),
            "%s: no OPTIMUM / exit 30 (rc %d)\n%s" % (name, code, out))
    f.check(bool(runs) and runs[-1][1] == full, "%s: optimum %s, clasp %s\n%s" % (name, runs[-1][1] if runs else None,
                                                                             full, out))
    for answer_set, costs in runs:
        f.check(answer_set in answer_sets, "%s: %s is no answer set" % (name, answer_set))
        f.check(costs == program_cost(answer_set or frozenset(), elements),
                "%s: COST %s after %s" % (name, costs, sorted(answer_set or [])))
    # The first model of --compute-firstmodel comes before the levels' searches.
    searched = runs[1:] if first_model else runs
    previous = None
    for _, costs in searched:
        f.check(previous is None or costs is None or costs[0] <= previous,
                "%s: highest level %s after %s" % (name, costs, previous))
        previous = costs[0] if costs else previous
    if len(full) == 1:
        values = [c[0] for _, c in searched if c]
        f.check(all(a > b for a, b in zip(values, values[1:])), "%s: costs %s do not improve" % (name, values))


def fixed_programs(f, bin_dir):
    for name, text in PROGRAMS:
        g = t.ground(text)
        expected = t.clasp_optimum(g)
        answer_sets = set(t.clasp_all_answer_sets(g))
        elements = elements_of(text)
        for word in WORDS:
            for extra in ([], ["--compute-firstmodel"], ["--minimize-unsatcore"]):
                options = ["--weakconstraints-algorithm=" + word] + extra
                for prog in ("dorv-script", "dorv-domain"):
                    code, out, _ = t.run([t.binary(bin_dir, prog)] + options, g)
                    check_run(f, "%s [%s %s]" % (name, prog, " ".join(options)), expected, answer_sets, elements,
                              code, out, bool(extra) and extra[0] == "--compute-firstmodel")


def hard_instances(f, dorv):
    """Instances that take the interleavings through several phases: a
    random 3-CNF whose true variables are minimised, in one and two levels,
    and a pigeonhole program that no phase can solve quickly."""
    def formula(n, m):
        rng = random.Random(4242)
        clauses = t.random_kcnf(rng, n, m)
        return rng, [":- %s." % ", ".join(("not x%d" % l) if l > 0 else ("x%d" % -l) for l in c) for c in clauses]
    # The larger one keeps an interleaving-restarts run in model searches
    # that find models of one cost over and over.
    n = 70 if t.quick() else 120
    rng, hard = formula(n, 250 if t.quick() else 450)
    one = program(["x%d" % i for i in range(1, n + 1)], hard, [(1, 1, "x%d" % i, True) for i in range(1, n + 1)])
    n = 70
    rng, hard = formula(n, 250)
    two = program(["x%d" % i for i in range(1, n + 1)], hard,
                  [(2, 1, "x%d" % i, True) for i in range(1, n + 1, 3)] +
                  [(1, rng.randint(1, 5), "x%d" % i, False) for i in range(2, n + 1, 3)])
    for name, text in (("random 3-CNF, one level", one), ("random 3-CNF, two levels", two)):
        g = t.ground(text)
        expected = t.clasp_optimum(g)
        elements = elements_of(text)
        for word in WORDS:
            code, out, _ = t.run([dorv, "--weakconstraints-algorithm=" + word], g, timeout=60)
            runs, optimum, _ = t.parse_dorv_optimization(out)
            what = "%s [%s]" % (name, word)
            f.check(optimum and code == 30 and runs and runs[-1][1] == expected,
                    "%s: optimum %s, clasp %s, rc %d" % (what, runs[-1][1] if runs else None, expected, code))
            f.check(all(c == program_cost(m or frozenset(), elements) for m, c in runs), "%s: COST lines" % what)
            highest = [c[0] for _, c in runs]
            f.check(highest == sorted(highest, reverse=True), "%s: highest level %s" % (what, highest))
    holes = 7
    pigeons = ["p%d_%d" % (i, h) for i in range(holes + 1) for h in range(holes)]
    php = program(pigeons,
                  [":- %s." % ", ".join("not p%d_%d" % (i, h) for h in range(holes)) for i in range(holes + 1)] +
                  [":- p%d_%d, p%d_%d." % (i, h, j, h) for h in range(holes) for i in range(holes + 1)
                   for j in range(i + 1, holes + 1)],
                  [(1, 1 + i % 3, "p%d_%d" % (i, i % holes), True) for i in range(holes + 1)])
    g = t.ground(php)
    for word in WORDS:
        code, out, _ = t.run([dorv, "--weakconstraints-algorithm=" + word], g, timeout=100)
        runs, optimum, incoherent = t.parse_dorv_optimization(out)
        f.check(incoherent and not optimum and not runs and code == 0,
                "pigeonhole [%s]: rc %d\n%s" % (word, code, out))


def random_cases(f, bin_dir):
    dorv = t.binary(bin_dir)
    rng = random.Random(5151)
    wcnf_cases, program_cases = (6, 4) if t.quick() else (60, 40)
    # (--compute-firstmodel may print its model again as the first of a
    # level, which the shared checks do not allow.)
    extras = [[], ["--minimize-unsatcore"], ["--disable-stratification"], ["--enable-disjcores"],
              ["--enable-disjcores", "--minimize-unsatcore"]]
    for word in WORDS:
        for case in range(wcnf_cases):
            check_wcnf(f, dorv, rng, case, ["--weakconstraints-algorithm=" + word] + extras[case % len(extras)])
        for case in range(program_cases):
            check_program(f, dorv, rng, case, ["--weakconstraints-algorithm=" + word] + extras[case % len(extras)])


def main():
    args = t.parse_args(__doc__)
    f = t.Failures()
    fixed_programs(f, args.bin_dir)
    hard_instances(f, t.binary(args.bin_dir))
    random_cases(f, args.bin_dir)
    sys.exit(f.report("test_opt_algorithms"))


if __name__ == "__main__":
    main()
