#!/usr/bin/env python3
"""Differential test over random tight programs (fixed seeds) against
`clasp -n 0`: ground files written directly (gen_programs.smodels_program)
and ASP texts grounded by gringo (gen_programs.asp_program).  Each program is
solved by dorv-script as it is and by the test driver that switches the
engine's simplifications off before reading."""
import os

import dorvtest
import gen_programs


def main():
    dorvtest.tiny_schedules()
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("random tight programs")
    quick = dorvtest.quick()
    n_smodels, n_asp = (40, 20) if quick else (300, 150)
    nosimp = os.path.join(bin_dir, "tests", "dorv-nosimp")
    if not os.path.exists(nosimp):
        nosimp = os.path.join(bin_dir, "dorv-nosimp")
    cases = [("smodels", s, gen_programs.smodels_program(s)) for s in range(n_smodels)]
    cases += [("asp", s, None) for s in range(n_asp)]
    for kind, seed, text in cases:
        if text is None:
            text = dorvtest.ground(gen_programs.asp_program(seed))
        expected = dorvtest.clasp_answer_sets(text)
        dorvtest.check_answer_sets(results, bin_dir, text, expected, f"{kind} seed {seed}", ("dorv-script", nosimp))
    results.finish()


if __name__ == "__main__":
    main()
