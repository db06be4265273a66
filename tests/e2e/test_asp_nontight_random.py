#!/usr/bin/env python3
"""Differential test over random non-tight and disjunctive ground programs
(fixed seeds, gen_nontight.smodels_program) against `clasp -n 0`: every
program is solved with the default options and with each model-checker
option, and every run must give clasp's answer sets."""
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
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("random non-tight and disjunctive programs")
    seeds = range(60) if dorvtest.quick() else range(400)
    for seed in seeds:
        text = gen_nontight.smodels_program(seed)
        expected = dorvtest.clasp_answer_sets(text)
        for options in OPTION_SETS:
            models, incoherent, r = dorvtest.dorv_answer_sets(bin_dir, text, args=("-n", "0", *options))
            diff = dorvtest.compare_answer_sets(models, incoherent, expected)
            if r.returncode != 0 or r.stderr:
                diff = f"exit {r.returncode}, stderr {r.stderr!r}"
            results.check(diff is None, f"seed {seed} {' '.join(options)}: {diff}")
    results.finish()


if __name__ == "__main__":
    main()
