#!/usr/bin/env python3
"""Cardinality and weight rules: the programs of weight/ (*.lp grounded with
gringo, *.sm ground files written by hand) against `clasp -n 0`, by
dorv-script and by the driver with the engine's simplifications off; the
form in which --printprogram prints aggregates; a recursive weight rule too
large to rewrite stops with a generic error."""
import glob
import os

import dorvtest


def check_corpus(bin_dir, results):
    here = os.path.dirname(os.path.abspath(__file__))
    files = sorted(glob.glob(os.path.join(here, "weight", "*.lp")) + glob.glob(os.path.join(here, "weight", "*.sm")))
    nosimp = dorvtest.nosimp_binary(bin_dir)
    for path in files:
        name = os.path.basename(path)
        text = dorvtest.ground(files=[path]) if path.endswith(".lp") else open(path).read()
        expected = dorvtest.clasp_answer_sets(text)
        dorvtest.check_answer_sets(results, bin_dir, text, expected, name, ("dorv-script", nosimp))
        models, incoherent, r = dorvtest.dorv_answer_sets(bin_dir, text, args=("-n", "1"))
        ok = (len(models) == 1 and models[0] in expected) if expected else (incoherent and not models)
        results.check(ok, f"{name} -n 1: {r.stdout!r}")


# x :- 2 a + 3 not c + 1 b >= 3 and y :- 2 {a, b, c}, both undecided: the
# aggregate literal (the complement of the head), then the body, heaviest
# first, the weight of the aggregate literal being max(bound, sum - bound + 1).
PRINT_PROGRAM = """3 3 2 3 4 0 0
5 6 3 3 1 4 2 3 3 2 1
2 7 3 0 2 2 3 4
0
2 a
3 b
4 c
6 x
7 y
0
B+
0
B-
1
0
1
"""


def check_print_program(bin_dir, results):
    r = dorvtest.run_dorv(bin_dir, PRINT_PROGRAM, args=("--printprogram",))
    lines = r.stdout.splitlines()
    results.check(r.returncode == 0 and r.stderr == "", f"--printprogram: exit {r.returncode}, stderr {r.stderr!r}")
    aggregates = [line for line in lines if line.startswith("[") and not line.startswith("[ ") and line != "[]"]
    results.check(aggregates == ["[~x=4,~c=3,a=2,b=1]", "[~y=2,a=1,b=1,c=1]"], f"--printprogram aggregates: {aggregates}")


def check_too_large(bin_dir, results):
    # a :- 600 {b1, ..., b1200} with every bi :- a: a counter network of
    # some 360000 atoms is refused rather than answered wrongly.
    n = 1200
    atoms = list(range(3, 3 + n))
    lines = [f"2 2 {n} 0 {n // 2} " + " ".join(map(str, atoms))]
    lines += [f"1 {b} 1 0 2" for b in atoms]
    lines += [f"3 1 {b} 0 0" for b in atoms[:10]]
    text = "\n".join(lines) + "\n0\n2 a\n0\nB+\n0\nB-\n1\n0\n1\n"
    r = dorvtest.run_dorv(bin_dir, text)
    results.check(r.returncode == 110 and r.stderr.startswith("Generic error: ") and "weight constraint" in r.stderr,
                  f"too large a rewrite: exit {r.returncode}, stderr {r.stderr!r}")


def main():
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("weight rules")
    check_corpus(bin_dir, results)
    check_print_program(bin_dir, results)
    check_too_large(bin_dir, results)
    results.finish()


if __name__ == "__main__":
    main()
