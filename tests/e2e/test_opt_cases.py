#!/usr/bin/env python3
"""Optimization on fixed programs and WCNF formulas: one and several priority
levels, weighted and unweighted, incoherent inputs, zero-cost optima, costs
fixed before the search, huge weights, the options of the core-guided
algorithm and every output form, against clasp --opt-mode=opt."""
import sys

import dorvtest as t

PROGRAMS = {
    "one level": """
        {a; b; c}.
        :- not a, not b.
        :- not b, not c.
        #minimize { 1,a : a; 1,b : b; 1,c : c }.
    """,
    "one weighted level": """
        {a; b; c; d}.
        :- not a, not b.
        :- not c, not d.
        :- a, d.
        #minimize { 3,a : a; 5,b : b; 2,c : c; 4,d : d }.
    """,
    "three levels": """
        {p(1..4)}.
        :- not p(1), not p(2).
        :- p(3), p(4).
        :- not p(3), not p(4).
        #minimize { 1@1,X : p(X) }.
        #minimize { 2@2,1 : p(1); 1@2,3 : p(3); 1@2,x : not p(2) }.
        #minimize { 1@5,4 : p(4); 1@5,2 : p(2) }.
    """,
    "zero-cost optimum": """
        {a; b}.
        c :- not a.
        #minimize { 1@1,a : a; 1@2,b : b; 1@2,c : not c }.
    """,
    "costs fixed by facts": """
        f. g.
        {a; b}.
        :- not a, not b.
        #minimize { 4,f : f; 1,a : a; 1,b : b; 7,h : h }.
        #minimize { 3@2,g : g; 1@2,a : a }.
    """,
    "positive loops": """
        { e(1..6) }.
        r(1).
        r(Y) :- r(X), e(X), Y = X + 1, Y <= 6.
        r(X) :- r(Y), e(X), Y = X + 1.
        p(X) :- r(X), X > 3.
        p(X) :- p(Y), Y = X + 1, X > 1.
        :- not r(6).
        #minimize { 1,X : e(X) }.
        #minimize { 1@2,X : p(X), X < 3 }.
    """,
    "disjunction with a head cycle": """
        a | b | c.
        a :- b.
        b :- a.
        { d }.
        c :- d.
        #minimize { 2,a : a; 1,c : c; 1,d : d }.
        #minimize { 1@2,b : not b }.
    """,
    "weight constraints": """
        {x(1..5)}.
        :- 3 { x(1); x(2); x(3); x(4) }.
        ok :- 4 #sum { 3,1 : x(1); 2,2 : x(2); 2,5 : x(5); 1,3 : x(3) }.
        :- not ok.
        #minimize { 2,X : not x(X), X = 1..5 ; 1,y : x(5) }.
        #minimize { 1@2,X : x(X), X < 3 }.
    """,
    "incoherent": """
        {a; b}.
        :- a.
        :- not a.
        #minimize { 1,b : b }.
    """,
    "incoherent by a level-0 contradiction": """
        a. :- a.
        #minimize { 1,a : a }.
    """,
    "negative literals and choice": """
        {x(1..5)}.
        y :- x(1), x(2).
        z :- not x(3).
        :- y, z.
        :- 2 { x(4); x(5); x(1) }.
        #minimize { 2,X : not x(X), X = 1..5 ; 3,y : y ; 1,z : z }.
    """,
}

OPTIONS = [[], ["--disable-stratification"], ["--enable-disjcores"], ["--minimize-unsatcore"],
           ["--compute-firstmodel"], ["--weakconstraints-algorithm=oll"]]
WORDS = ["opt", "mgd", "oll", "basic", "pmres", "interleaving-choices", "interleaving-restarts"]


def programs(f, dorv):
    for name, text in PROGRAMS.items():
        g = t.ground(text)
        expected = t.clasp_optimum(g)
        answer_sets = set(t.clasp_all_answer_sets(g))
        for options in OPTIONS + [["--weakconstraints-algorithm=" + w] for w in WORDS]:
            what = "%s %s" % (name, options)
            code, out, err = t.run([dorv] + options, g)
            runs, optimum, incoherent = t.parse_dorv_optimization(out)
            if expected is None:
                f.check(incoherent and not runs and not optimum and code == 0, "%s: not INCOHERENT\n%s" % (what, out))
                continue
            f.check(optimum and code == 30 and out.endswith("OPTIMUM\n"), "%s: no OPTIMUM / 30\n%s%s" % (what, out, err))
            f.check(runs and runs[-1][1] == (expected or [0] * len(runs[-1][1])),
                    "%s: optimum %s, clasp %s" % (what, runs[-1][1] if runs else None, expected))
            f.check(all(m in answer_sets for m, _ in runs), "%s: printed a model that is no answer set" % what)
            f.check(all(c is not None for _, c in runs), "%s: a model without COST line" % what)
        # The other outputs of a proven optimum: exit code 30 and the costs.
        if expected is None:
            code, out, _ = t.run([dorv, "--competition-output"], g)
            f.check(code == 20 and out.endswith("INCONSISTENT\n"), "%s competition: %d\n%s" % (name, code, out))
            code, out, _ = t.run([dorv, "--multi"], g)
            f.check(code == 20 and "OPTIMUM" not in out and "INCONSISTENT" in out, "%s multi: %d\n%s" % (name, code, out))
            continue
        code, out, _ = t.run([dorv, "--competition-output"], g)
        f.check(code == 30 and out.endswith("OPTIMUM\n") and "ANSWER" in out, "%s competition: %d\n%s" % (name, code, out))
        code, out, _ = t.run([dorv, "--multi"], g)
        lines = out.splitlines()
        last_cost = [l for l in lines if l.startswith("COST")]
        f.check(code == 30 and lines[-1:] == ["OPTIMUM"] and len(last_cost) == 1 and
                [int(x.split("@")[0]) for x in last_cost[0].split()[1:]] == (expected or [0] * len(expected)) and
                all(int(l.split()[1]) <= max(expected) for l in lines if l.startswith("l ")),
                "%s multi: %d\n%s" % (name, code, out))


def three_level_costs_line(f, dorv):
    """The COST line lists the levels from the highest down, level numbers
    counting from 1 in the order of the statements."""
    g = t.ground(PROGRAMS["three levels"])
    _, out, _ = t.run([dorv], g)
    cost_lines = [l for l in out.splitlines() if l.startswith("COST")]
    f.check(cost_lines and all([x.split("@")[1] for x in l.split()[1:]] == ["3", "2", "1"] for l in cost_lines),
            "three levels: COST lines %s" % cost_lines)


# (name, variables, hard clauses, soft clauses as (weight, clause))
FORMULAS = [
    ("zero-cost optimum", 3, [[1, 2]], [(2, [1]), (3, [2, 3])]),
    ("all soft clauses broken at level 0", 2, [[-1], [-2]], [(5, [1]), (7, [2, 1])]),
    ("core of one literal", 2, [[1, 2]], [(3, [-1]), (2, [-2])]),
    ("weighted cores", 4, [[1, 2], [3, 4], [1, 3]], [(5, [-1]), (3, [-2]), (4, [-3]), (1, [-4])]),
    ("no model", 1, [[1], [-1]], [(1, [1])]),
    ("huge weights", 3, [[1, 2, 3]], [(2 ** 62, [-1]), (2 ** 62 - 1, [-2]), (2 ** 61 + 5, [-3])]),
    ("weights beyond half the range", 2, [[1, 2]], [(2 ** 63 + 7, [-1]), (2 ** 63 + 9, [-2])]),
]


def formulas(f, dorv):
    for name, n, hard, soft in FORMULAS:
        text = t.write_wcnf(n, hard, soft) if name != "weights beyond half the range" else \
            "p wcnf 2 3 18446744073709551615\n18446744073709551615 1 2 0\n%d -1 0\n%d -2 0\n" % (soft[0][0], soft[1][0])
        expected = t.brute_force_wcnf(n, hard, soft)
        for options in OPTIONS + [["--weakconstraints-algorithm=" + w] for w in WORDS]:
            what = "wcnf %s %s" % (name, options)
            code, out, _ = t.run([dorv] + options, text)
            models, bounds, verdict = t.parse_dimacs_optimization(out)
            if expected is None:
                f.check(code == 20 and verdict == "UNSATISFIABLE" and not models, "%s: %d\n%s" % (what, code, out))
                continue
            f.check(code == 10 and verdict == "OPTIMUM FOUND" and out.endswith("s OPTIMUM FOUND\n"),
                    "%s: %d\n%s" % (what, code, out))
            f.check(models and models[-1][1] == expected and t.wcnf_cost(models[-1][0], soft) == expected,
                    "%s: optimum %s, expected %d\n%s" % (what, models[-1][1] if models else None, expected, out))
            f.check(all(b <= expected for b in bounds), "%s: lower bounds %s" % (what, bounds))
            f.check("s SATISFIABLE" not in out, "%s: SATISFIABLE line on WCNF" % what)


def first_model(f, dorv):
    """--compute-firstmodel prints a first model before the search for the
    optimum, even when it is worse, with the costs of every level."""
    text = t.write_wcnf(4, [[1, 2, 3, 4]], [(1, [-1]), (1, [-2]), (1, [-3]), (1, [-4]), (1, [1])])
    _, plain, _ = t.run([dorv], text)
    _, first, _ = t.run([dorv, "--compute-firstmodel"], text)
    pm, _, _ = t.parse_dimacs_optimization(plain)
    fm, _, verdict = t.parse_dimacs_optimization(first)
    f.check(verdict == "OPTIMUM FOUND" and fm and fm[-1][1] == 1 and len(fm) >= len(pm),
            "first model: %s / %s" % (plain, first))


def main():
    args = t.parse_args(__doc__)
    f = t.Failures()
    # Both programs share the optimization; dorv-domain tells its heuristic
    # of an answer set only after printing it.
    for program in ("dorv-script", "dorv-domain"):
        dorv = t.binary(args.bin_dir, program)
        formulas(f, dorv)
        first_model(f, dorv)
        programs(f, dorv)
        three_level_costs_line(f, dorv)
    sys.exit(f.report("test_opt_cases"))


if __name__ == "__main__":
    main()
