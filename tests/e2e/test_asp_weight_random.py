#!/usr/bin/env python3
"""Differential test of cardinality and weight rules over random programs
(fixed seeds) against `clasp -n 0`: ground files written directly and ASP
texts with aggregates grounded by gringo (gen_weight_programs), tight ones
and ones with positive cycles through weight rules.  Each program is solved
by dorv-script and by the driver that switches the engine's simplifications
off before reading."""
import dorvtest
import gen_weight_programs


def main():
    dorvtest.tiny_schedules()
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("random weight programs")
    quick = dorvtest.quick()
    counts = {("smodels", False): 500, ("asp", False): 200, ("smodels", True): 300, ("asp", True): 120}
    if quick:
        counts = {key: n // 8 for key, n in counts.items()}
    nosimp = dorvtest.nosimp_binary(bin_dir)
    for (kind, recursive), n in counts.items():
        for seed in range(n):
            if kind == "smodels":
                text = gen_weight_programs.smodels_program(seed, recursive)
            else:
                text = dorvtest.ground(gen_weight_programs.asp_program(seed, recursive))
            name = f"{kind}{' recursive' if recursive else ''} seed {seed}"
            dorvtest.check_answer_sets(results, bin_dir, text, dorvtest.clasp_answer_sets(text), name,
                                       ("dorv-script", nosimp))
    results.finish()


if __name__ == "__main__":
    main()
