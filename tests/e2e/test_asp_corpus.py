#!/usr/bin/env python3
"""The ASP corpus (asp/*.lp grounded with gringo, asp/*.sm ground files
written by hand) against `clasp -n 0`: the same answer sets, as multisets,
and the same verdict, also with CRLF line ends; `-n 1` prints one of them."""
import glob
import os

import dorvtest


def main():
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("asp corpus")
    here = os.path.dirname(os.path.abspath(__file__))
    files = sorted(glob.glob(os.path.join(here, "asp", "*.lp")) + glob.glob(os.path.join(here, "asp", "*.sm")))
    for path in files:
        name = os.path.basename(path)
        if path.endswith(".lp"):
            text = dorvtest.ground(files=[path])
        else:
            with open(path) as f:
                text = f.read()
        expected = dorvtest.clasp_answer_sets(text)

        models, incoherent, r = dorvtest.dorv_answer_sets(bin_dir, text)
        results.check(r.returncode == 0 and r.stderr == "", f"{name}: exit {r.returncode}, stderr {r.stderr!r}")
        diff = dorvtest.compare_answer_sets(models, incoherent, expected)
        results.check(diff is None, f"{name}: {diff}")

        # CRLF line ends are line ends: the same answer sets, no name keeps a CR.
        models, incoherent, r = dorvtest.dorv_answer_sets(bin_dir, text.replace("\n", "\r\n"))
        diff = dorvtest.compare_answer_sets(models, incoherent, expected) if r.returncode == 0 else r.stderr
        results.check(diff is None, f"{name} with CRLF line ends: {diff}")

        models, incoherent, r = dorvtest.dorv_answer_sets(bin_dir, text, args=("-n", "1"))
        if expected:
            ok = len(models) == 1 and not incoherent and models[0] in expected
        else:
            ok = not models and incoherent
        results.check(ok, f"{name} -n 1: {r.stdout!r}")
    results.finish()


if __name__ == "__main__":
    main()
