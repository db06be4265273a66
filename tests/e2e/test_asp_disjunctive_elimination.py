#!/usr/bin/env python3
"""Head-cycle-free disjunctive programs with variable elimination on, against
clasp: no answer set may be lost by the preprocessor.

An atom can join a cyclic component only through a disjunctive rule that
never supports its head (another head is true at level 0), so that no
completion rule of the component names it; its own clauses may then define
it.  The unfounded-set checker reads every member's value during the search,
so such a member must not be eliminated.

- The programs asp/hcf_member_unsupported_head*.lp|sm, with -n 0 under every
  setting that eliminates variables (dorv-script by default and with
  --minisat-policy, dorv-domain with --heuristic-minisat), and -n 1 (in
  ..._all_lost.sm every answer set was lost, so -n 1 said INCOHERENT).
- The smallest of them with the member hidden and an atom that follows from
  it: the cautious consequences of both query algorithms under the same
  settings (named atoms are frozen in a query, a hidden one is not).
- Random head-cycle-free disjunctive programs of 25 to 60 atoms
  (gen_nontight.hcf_program, fixed seeds): -n 0 under the same settings, -n 1,
  and both queries on the same program with some atoms hidden.

clasp 3.3.5 is the reference without its equivalence preprocessing
(`--eq=0`), which crashes on some of the random programs and gets others
wrong; without it clasp prints a few answer sets twice although every atom
is named, so its answer sets count as a set."""
import concurrent.futures
import os

import dorvtest
import gen_nontight

# The settings under which the preprocessor eliminates variables.
ELIMINATING = [
    ("dorv-script", ()),
    ("dorv-script", ("--minisat-policy",)),
    ("dorv-domain", ("--heuristic-minisat",)),
]

# The member c hidden, g true exactly when c is: the lost answer set
# {a, b, d, e} is the only one without g.
HIDDEN_MEMBER = """a | b :- c. :- not a. d | c :- b. c | e. a | f. b | f. g :- c.
#show a/0. #show b/0. #show d/0. #show e/0. #show f/0. #show g/0.
"""


def reference_answer_sets(text):
    return list(set(dorvtest.clasp_answer_sets(text, options=("--eq=0",))))


def enumeration_faults(bin_dir, text, expected, name):
    """(ok, what) of -n 0 under every eliminating setting and of -n 1."""
    checks = []
    for program, options in ELIMINATING:
        diff = dorvtest.dorv_diff_with_clasp(bin_dir, text, expected, ("-n", "0", *options), program)
        checks.append((diff is None, f"{name} {program} -n 0 {' '.join(options)}: {diff}"))
    models, incoherent, r = dorvtest.dorv_answer_sets(bin_dir, text, args=("-n", "1"))
    if expected:
        ok = len(models) == 1 and not incoherent and models[0] in expected
    else:
        ok = not models and incoherent
    checks.append((ok and r.returncode == 0, f"{name} -n 1: exit {r.returncode}, {r.stdout!r}"))
    return checks


def reproducers(results, bin_dir):
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "asp")
    for name in sorted(os.listdir(here)):
        if not name.startswith("hcf_member_unsupported_head"):
            continue
        path = os.path.join(here, name)
        if name.endswith(".lp"):
            text = dorvtest.ground(files=[path])
        else:
            with open(path) as f:
                text = f.read()
        for ok, what in enumeration_faults(bin_dir, text, reference_answer_sets(text), name):
            results.check(ok, what)

    text = dorvtest.ground(HIDDEN_MEMBER)
    expected = dorvtest.clasp_cautious(text)
    results.check(expected == frozenset({"a"}), f"hidden member: clasp says {expected}")
    for program, options in ELIMINATING:
        dorvtest.check_query(results, bin_dir, text, expected, " ".join(("hidden member",) + options), options, program)


def random_case(bin_dir, seed):
    text = gen_nontight.hcf_program(seed)
    checks = enumeration_faults(bin_dir, text, reference_answer_sets(text), f"seed {seed}")
    hidden = gen_nontight.hcf_program(seed, hidden=True)
    expected = dorvtest.clasp_cautious(hidden, options=("--eq=0",))
    return checks + dorvtest.query_checks(bin_dir, hidden, expected, f"seed {seed} with hidden atoms")


def main():
    dorvtest.tiny_schedules()
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("head-cycle-free disjunctive programs with variable elimination")
    reproducers(results, bin_dir)
    seeds = range(300) if dorvtest.quick() else range(3000)
    with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
        for checks in pool.map(lambda s: random_case(bin_dir, s), seeds):
            for ok, what in checks:
                results.check(ok, what)
    results.finish()


if __name__ == "__main__":
    main()
