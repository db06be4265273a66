#!/usr/bin/env python3
"""Weights up to 2^64 - 1 and costs beyond 2^64: every algorithm, with and
without stratification, gives the exact optimum of ground programs and WCNF
formulas. The optima come from brute force over the answer sets (clasp reads
no weight above 2^31 - 1) and, where the weights fit clasp, from clasp too;
WCNF clauses weighing the top weight or more are hard."""
import itertools
import sys

import dorvtest as t

U64 = 2 ** 64 - 1
I63 = 2 ** 63 - 1

OPTIONS = [[], ["--disable-stratification"], ["--enable-disjcores"], ["--compute-firstmodel"]]
WORDS = ["opt", "mgd", "oll", "basic", "pmres", "interleaving-choices", "interleaving-restarts"]
RUNS = OPTIONS + [["--weakconstraints-algorithm=" + w] for w in WORDS] + \
    [["--weakconstraints-algorithm=" + w, "--disable-stratification"] for w in ("oll", "pmres")]


# A program over the atoms x1..xn (smodels atoms 2..n+1): a choice over all
# of them, the facts f (atoms forced true), clauses as constraints (a list of
# signed atom indices: at least one literal true), an optional weight rule
# "h :- bound [x_i = w_i]" that must hold, and minimize statements, the first
# one the lowest level: lists of (signed index, weight).
PROGRAMS = [
    # name, atoms, facts, clauses, weight rule (bound, [(i, w)]) or None, levels
    ("weight 2^64-1 on a fact", 1, [1], [], None, [[(1, U64)]]),
    ("two weights 2^63 on facts", 2, [1, 2], [], None, [[(1, 2 ** 63), (2, 2 ** 63)]]),
    ("weights 2^63-1 summing beyond 2^64", 4, [], [[1, 2], [2, 3], [3, 4], [1, 4]], None,
     [[(1, I63), (2, I63), (3, I63), (4, I63)]]),
    ("tiny and huge weights in one level", 4, [], [[1, 2], [3, 4], [-1, -3]], None,
     [[(1, 1), (2, 2 ** 62), (3, I63), (4, U64), (-2, 3)]]),
    ("a fact of 2^64-1 and a choice of 2^64-1", 2, [1], [[2, -2]], None, [[(1, U64), (2, U64), (-2, 5)]]),
    ("huge weights over negative literals", 3, [], [[1, 2, 3]], None,
     [[(-1, U64 - 1), (-2, U64 - 2), (-3, U64 - 3), (1, 7)]]),
    ("levels: huge above, small below", 3, [], [[1, 2], [2, 3]], None,
     [[(1, 1), (2, 1), (3, 1)], [(1, U64), (2, U64), (3, 2 ** 63)]]),
    ("levels: small above, huge below", 3, [2], [[1, 3]], None,
     [[(1, U64), (2, U64), (3, U64 - 1)], [(1, 1), (3, 1)]]),
    ("weight rule with weights beyond 2^32", 3, [], [], (10, [(1, 2 ** 40), (2, 3), (3, 7)]),
     [[(1, 2 ** 63), (2, 1), (3, 2)]]),
    # Each core adds counters of its least weight: the entries of the level
    # come to weigh 2^63 and more although its literals weigh less.
    ("core weights growing past 2^63", 4, [], [[1, 2], [2, 3], [1, 3], [3, 4]], None,
     [[(1, 2 ** 61), (2, 2 ** 61), (3, 2 ** 61 - 1), (4, 2 ** 60)]]),
    # Within clasp's range (weights below 2^31), costs beyond 2^32.
    ("weights 2^31-1", 4, [], [[1, 2], [2, 3], [3, 4]], None,
     [[(1, 2 ** 31 - 1), (2, 2 ** 31 - 1), (3, 2 ** 31 - 2), (4, 2 ** 31 - 1)]]),
    ("weights 2^31-1 on two levels", 3, [1], [[2, 3]], None,
     [[(2, 2 ** 31 - 1), (3, 2 ** 31 - 1)], [(1, 2 ** 31 - 1), (2, 2 ** 31 - 1), (3, 1)]]),
]


def atom(i):
    return i + 1


def smodels(n, facts, clauses, weight_rule, levels, weights=True):
    """The ground program; without weights every minimize weight is 1 (for
    clasp, which reads no larger weight)."""
    lines = ["3 %d %s 0 0" % (n, " ".join(str(atom(i)) for i in range(1, n + 1)))]
    lines += ["1 %d 0 0" % atom(i) for i in facts]
    for c in clauses:
        neg = [atom(l) for l in c if l > 0]   # ":- not a" for a positive literal
        pos = [atom(-l) for l in c if l < 0]
        lines.append("1 1 %d %d %s" % (len(neg) + len(pos), len(neg), " ".join(map(str, neg + pos))))
    if weight_rule:
        bound, elements = weight_rule
        h = n + 2
        lines.append("5 %d %d %d 0 %s %s" % (h, bound, len(elements), " ".join(str(atom(i)) for i, _ in elements),
                                           " ".join(str(w) for _, w in elements)))
        lines.append("1 1 1 1 %d" % h)
    for level in levels:
        neg = [(atom(-i), w) for i, w in level if i < 0]
        pos = [(atom(i), w) for i, w in level if i > 0]
        items = neg + pos
        lines.append("6 0 %d %d %s %s" % (len(items), len(neg), " ".join(str(a) for a, _ in items),
                                        " ".join(str(w if weights else 1) for _, w in items)))
    lines.append("0")
    lines += ["%d x%d" % (atom(i), i) for i in range(1, n + 1)]
    lines += ["0", "B+", "0", "B-", "1", "0", "1", ""]
    return "\n".join(lines)


def answer_sets(n, facts, clauses, weight_rule):
    for bits in itertools.product([False, True], repeat=n):
        true = {i + 1 for i in range(n) if bits[i]}
        if not set(facts) <= true:
            continue
        if not all(any((l > 0 and l in true) or (l < 0 and -l not in true) for l in c) for c in clauses):
            continue
        if weight_rule and sum(min(w, weight_rule[0]) for i, w in weight_rule[1] if i in true) < weight_rule[0]:
            continue
        yield true


def costs_of(true, levels):
    """Cost vector, highest level first."""
    return [sum(w for i, w in level if (i > 0 and i in true) or (i < 0 and -i not in true)) for level in reversed(levels)]


def check_programs(f, dorv):
    for name, n, facts, clauses, weight_rule, levels in PROGRAMS:
        text = smodels(n, facts, clauses, weight_rule, levels)
        cost_of = {}
        for true in answer_sets(n, facts, clauses, weight_rule):
            cost_of[frozenset("x%d" % i for i in true)] = costs_of(true, levels)
        expected = min(cost_of.values())
        if max(w for level in levels for _, w in level) < 2 ** 31:
            f.check(t.clasp_optimum(text) == expected, "%s: clasp's optimum %s, brute force %s" %
                    (name, t.clasp_optimum(text), expected))
        elif weight_rule is None:
            # The same answer sets for clasp, with unit weights.
            f.check(set(t.clasp_all_answer_sets(smodels(n, facts, clauses, None, levels, False))) == set(cost_of),
                    "%s: brute force and clasp disagree on the answer sets" % name)
        for options in RUNS:
            what = "%s %s" % (name, " ".join(options))
            code, out, err = t.run([dorv] + options, text)
            runs, optimum, incoherent = t.parse_dorv_optimization(out)
            f.check(code == 30 and optimum and not incoherent and err == "" and out.endswith("OPTIMUM\n"),
                    "%s: exit %d, stderr %r\n%s" % (what, code, err, out))
            f.check(runs and runs[-1][1] == expected, "%s: optimum %s, expected %s\n%s" %
                    (what, runs[-1][1] if runs else None, expected, out))
            f.check(all(m in cost_of and c == cost_of[m] for m, c in runs),
                    "%s: a model that is no answer set, or printed with a wrong cost\n%s" % (what, out))
            # On one level every model printed improves on the one before
            # (the first model of --compute-firstmodel aside).
            later = runs[1:] if options == ["--compute-firstmodel"] else runs
            f.check(len(levels) > 1 or all(a[1] > b[1] for a, b in zip(later, later[1:])),
                    "%s: costs do not improve\n%s" % (what, out))


# name, variables, top weight, hard clauses, soft clauses (weight, clause);
# clauses of weight >= top count as hard, whatever their place.
FORMULAS = [
    ("clauses above the top are hard", 1, 5, [], [(2 ** 63, [1]), (2 ** 63, [1]), (5, [-1])]),
    ("weight 2^64-1 just below the top is soft", 2, U64, [[1, 2]], [(U64 - 1, [-1]), (U64 - 1, [-2])]),
    ("two huge soft clauses broken by facts", 2, U64, [[-1], [-2]], [(2 ** 63, [1]), (2 ** 63, [2])]),
    ("optimum beyond 2^64", 3, U64, [[1, 2], [2, 3], [1, 3]], [(U64 - 1, [-1]), (U64 - 1, [-2]), (2 ** 63, [-3])]),
    ("tiny and huge soft clauses", 4, U64, [[1, 2, 3, 4], [-1, -4]],
     [(1, [-1]), (2 ** 62, [-2]), (I63, [-3]), (U64 - 1, [-4]), (3, [1, 4]), (2 ** 40, [2, 3])]),
    ("weights 2^31-1", 3, 2 ** 40, [[1, 2, 3]], [(2 ** 31 - 1, [-1]), (2 ** 31 - 1, [-2]), (2 ** 31 - 2, [-3]),
                                                 (2 ** 31 - 1, [1, 2])]),
]


def wcnf(n, top, hard, soft):
    lines = ["p wcnf %d %d %d" % (n, len(hard) + len(soft), top)]
    lines += ["%d %s 0" % (top, " ".join(map(str, c))) for c in hard]
    lines += ["%d %s 0" % (w, " ".join(map(str, c))) for w, c in soft]
    return "\n".join(lines) + "\n"


def check_formulas(f, dorv):
    for name, n, top, hard, soft in FORMULAS:
        text = wcnf(n, top, hard, soft)
        really_hard = hard + [c for w, c in soft if w >= top]
        really_soft = [(w, c) for w, c in soft if w < top]
        expected = t.brute_force_wcnf(n, really_hard, really_soft)
        if top < 2 ** 63 and all(w < 2 ** 31 for w, _ in really_soft):
            theirs = t.clasp_optimum(wcnf(n, 2 ** 62, really_hard, really_soft))
            f.check(theirs == (None if expected is None else [expected]),
                    "wcnf %s: clasp disagrees with brute force" % name)
        for options in RUNS:
            what = "wcnf %s %s" % (name, " ".join(options))
            code, out, err = t.run([dorv] + options, text)
            models, bounds, verdict = t.parse_dimacs_optimization(out)
            if expected is None:
                f.check(code == 20 and verdict == "UNSATISFIABLE" and not models, "%s: %d\n%s" % (what, code, out))
                continue
            f.check(code == 10 and verdict == "OPTIMUM FOUND" and err == "", "%s: exit %d %r\n%s" % (what, code, err, out))
            f.check(models and models[-1][1] == expected, "%s: optimum %s, expected %d\n%s" %
                    (what, models[-1][1] if models else None, expected, out))
            # A relaxed soft clause costs its weight even when the model
            # happens to satisfy it, so a model may cost less than printed.
            f.check(all(t.satisfies(m, really_hard) and t.wcnf_cost(m, really_soft) <= c for m, c in models) and
                    t.wcnf_cost(models[-1][0], really_soft) == expected,
                    "%s: a model breaks a hard clause or costs more than printed\n%s" % (what, out))
            f.check(all(b <= expected for b in bounds), "%s: lower bounds %s above %d" % (what, bounds, expected))


def main():
    args = t.parse_args(__doc__)
    f = t.Failures()
    for program in ("dorv-script", "dorv-domain"):
        dorv = t.binary(args.bin_dir, program)
        check_programs(f, dorv)
        check_formulas(f, dorv)
    sys.exit(f.report("test_opt_huge_weights"))


if __name__ == "__main__":
    main()
