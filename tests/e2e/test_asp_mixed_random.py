#!/usr/bin/env python3
"""Differential test over random programs that combine the features
(gen_mixed: choices with bounds, aggregates, disjunctions, recursion,
constraints, #minimize, #show), fixed seeds.  Each program without its
#minimize statements: the answer sets of dorv-script (cycling through a few
option sets) against `clasp -n 0`, the cautious consequences of both query
algorithms against `clasp -e cautious`, and dorv-domain on some seeds.  With
its #minimize statements: the optimum of a few algorithms against clasp's,
every printed model an answer set and every COST line the cost of its
model.  The references come from clasp without its equivalence
preprocessing (--eq=0), which loses answer sets of a few of these programs.
Run by hand with --seeds A B (and --scale 2 for larger programs) to fuzz a
wider range."""
import argparse
import subprocess
import sys

import dorvtest
import gen_mixed

ENUM_OPTIONS = [
    (), ("--minisat-policy",), ("--exchange-clauses",), ("--forward-partialchecks",),
    ("--backward-partialchecks",), ("--exchange-clauses", "--forward-partialchecks"),
]
# Seeds beyond the fixed range that once lost answer sets or crashed: the
# completion of a head decided by the clauses added before its last ones.
REGRESSION_SEEDS = [5661, 7114, 7812, 8654, 9312, 10345, 10766, 10767]
NO_EQ = ("--eq=0",)
OPT_ALGORITHMS = ["oll", "pmres", "opt", "basic", "mgd", "interleaving-choices", "interleaving-restarts"]


def minimize_statements(ground_text):
    """The minimize statements of a smodels text as lists of (atom name or
    None, positive, weight), lowest priority first, and the names."""
    lines = ground_text.splitlines()
    names, statements, i = {}, [], 0
    while lines[i] != "0":
        tok = [int(x) for x in lines[i].split()]
        if tok[0] == 6:
            count, neg = tok[2], tok[3]
            lits, weights = tok[4:4 + count], tok[4 + count:4 + 2 * count]
            statements.append([(lit, j >= neg, w) for j, (lit, w) in enumerate(zip(lits, weights))])
        i += 1
    i += 1
    while lines[i] != "0":
        ident, name = lines[i].split(" ", 1)
        names[int(ident)] = name
        i += 1
    return [[(names.get(a), pos, w) for a, pos, w in s] for s in statements]


def cost_of(answer_set, statements):
    """The cost vector of an answer set, highest priority first; None when a
    literal has no name (its truth is not printed)."""
    costs = []
    for s in reversed(statements):
        if any(name is None for name, _, _ in s):
            return None
        costs.append(sum(w for name, pos, w in s if (name in answer_set) == pos))
    return costs


def check_enumeration(results, bin_dir, seed, scale):
    text = gen_mixed.text(seed, with_minimize=False, scale=scale)
    g = dorvtest.ground(text)
    name = "seed %d" % seed
    expected = dorvtest.clasp_answer_sets(g)
    options = ("-n", "0") + ENUM_OPTIONS[seed % len(ENUM_OPTIONS)]
    diff = dorvtest.dorv_diff_with_clasp(bin_dir, g, expected, options)
    results.check(diff is None, "%s %s: %s\n%s" % (name, " ".join(options), diff, text))
    if seed % 5 == 0:
        models, incoherent, r = dorvtest.dorv_answer_sets(bin_dir, g, program="dorv-domain")
        diff = dorvtest.compare_with_clasp(models, incoherent, expected, g)
        if r.returncode != 0 or r.stderr:
            diff = "exit %d, stderr %r" % (r.returncode, r.stderr)
        results.check(diff is None, "%s dorv-domain: %s\n%s" % (name, diff, text))
    # clasp's equivalence preprocessing loses answer sets of some of these
    # programs: the cautious consequences are those of the answer sets
    # clasp finds without it.
    no_eq = dorvtest.clasp_answer_sets(g, options=NO_EQ)
    cautious = frozenset.intersection(*no_eq) if no_eq else None
    extra = ENUM_OPTIONS[(seed // len(ENUM_OPTIONS)) % len(ENUM_OPTIONS)]
    dorvtest.check_query(results, bin_dir, g, cautious, name + " " + " ".join(extra), extra)


def check_optimization(results, bin_dir, seed, scale):
    rules, minimize, show = gen_mixed.program(seed, scale)
    if not minimize:
        return
    text = "\n".join(rules + minimize + show) + "\n"
    g = dorvtest.ground(text)
    statements = minimize_statements(g)
    if not statements:  # gringo dropped every element: nothing to optimize
        return
    name = "seed %d (optimization)" % seed
    all_sets = dorvtest.clasp_all_answer_sets(g, options=NO_EQ)
    costs = [cost_of(m, statements) for m in all_sets]
    expected = None
    if all_sets and all(c is not None for c in costs):
        expected = min(costs)
    try:
        theirs = dorvtest.clasp_optimum(g, timeout=10, options=NO_EQ)
        if expected is None and all_sets:
            expected = theirs
        elif theirs is not None and expected is not None and theirs != expected and not (theirs == [] and not any(expected)):
            results.check(False, "%s: clasp's optimum %s, over all answer sets %s" % (name, theirs, expected))
    except subprocess.TimeoutExpired:
        pass
    if all_sets and expected is None:
        return
    algorithm = OPT_ALGORITHMS[seed % len(OPT_ALGORITHMS)]
    for options in (("--weakconstraints-algorithm=" + algorithm,), ()):
        r = dorvtest.run_dorv(bin_dir, g, options)
        runs, optimum, incoherent = dorvtest.parse_dorv_optimization(r.stdout)
        what = "%s %s" % (name, " ".join(options))
        if r.returncode not in (0, 10, 20, 30) or r.stderr:
            results.check(False, "%s: exit %d, stderr %r\n%s" % (what, r.returncode, r.stderr, text))
            continue
        if not all_sets:
            results.check(incoherent and not runs, "%s: expected INCOHERENT\n%s%s" % (what, text, r.stdout))
            continue
        got = runs[-1][1] if runs else None
        ok = optimum and got is not None and (got == expected or (expected == [] and not any(got)))
        results.check(ok, "%s: optimum %s, expected %s\n%s%s" % (what, got, expected, text, r.stdout))
        for answer_set, cost in runs:
            if answer_set is None:
                continue
            results.check(answer_set in set(all_sets), "%s: %s is no answer set\n%s" % (what, sorted(answer_set), text))
            own = cost_of(answer_set, statements)
            results.check(own is None or cost == own or (cost is not None and not any(own) and not any(cost)),
                          "%s: COST %s for a model of cost %s\n%s%s" % (what, cost, own, text, r.stdout))


def main():
    dorvtest.tiny_schedules()
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin-dir", required=True)
    ap.add_argument("--seeds", nargs=2, type=int)
    ap.add_argument("--scale", type=int, default=1, help="larger programs")
    args = ap.parse_args()
    if args.seeds:
        seeds = range(*args.seeds)
    else:
        seeds = list(range(50 if dorvtest.quick() else 500)) + REGRESSION_SEEDS
    results = dorvtest.Tally("random mixed programs")
    for seed in seeds:
        check_enumeration(results, args.bin_dir, seed, args.scale)
        check_optimization(results, args.bin_dir, seed, args.scale)
    results.finish()


if __name__ == "__main__":
    main()
