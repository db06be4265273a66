#!/usr/bin/env python3
"""Differential test over random non-tight and disjunctive programs (fixed
seeds) against `clasp -n 0`: ground files written directly
(gen_nontight.smodels_program) and random 2QBF formulas in the saturation
encoding, grounded by gringo (gen_nontight.qbf_program).  Every program is
solved with the default options and with each model-checker option, and
every run must give clasp's answer sets."""
import dorvtest
import gen_nontight

OPTION_SETS = [
    (),
    ("--forward-partialchecks",),
    ("--backward-partialchecks",),
    ("--bump-activity-partialchecks",),
    ("--exchange-clauses",),
]


def main():
    dorvtest.tiny_schedules()
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("random non-tight and disjunctive programs")
    n_smodels, n_qbf = (60, 10) if dorvtest.quick() else (400, 80)
    cases = [("smodels", s) for s in range(n_smodels)] + [("qbf", s) for s in range(n_qbf)]
    for kind, seed in cases:
        if kind == "smodels":
            text = gen_nontight.smodels_program(seed)
        else:
            text = dorvtest.ground(gen_nontight.qbf_program(seed))
        expected = dorvtest.clasp_answer_sets(text)
        for options in OPTION_SETS:
            diff = dorvtest.dorv_diff_with_clasp(bin_dir, text, expected, args=("-n", "0", *options))
            results.check(diff is None, f"{kind} seed {seed} {' '.join(options)}: {diff}")
    results.finish()


if __name__ == "__main__":
    main()
