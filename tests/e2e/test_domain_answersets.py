#!/usr/bin/env python3
"""dorv-domain finds the answer sets clasp finds (`-n 0`, compared as sets)
with its default activity heuristic, with --heuristic-minisat (variable
elimination on) and with combined heuristics, on the ASP corpus and on
random programs (tight, non-tight, with weight constraints), fixed seeds.

The combined heuristics run only on programs none of whose atoms has a name
a problem-specific heuristic reads: there every member reports wrong input
and the chain's fallback decides."""
import os
import re

import dorvtest
import gen_nontight
import gen_programs
import gen_weight_programs


ALWAYS = [[], ["--heuristic-minisat"]]
COMBINED = [
    ["--heuristic-combined=pup;colouring;binpacking;ccp"],
    ["--heuristic-combined=Colouring"],
    ["--heuristic-fallback", "--heuristic-pup=PRED"],
    ["--heuristic-fallback", "--heuristic-colouring"],
    ["--heuristic-fallback", "--heuristic-binpacking"],
    ["--heuristic-ccp=A2FO"],
    ["--heuristic-combined=pup;foo"],  # rejected list: the activity heuristic
]

# Name prefixes read by the problem-specific heuristics.
DOMAIN_PREFIXES = (
    "vertex", "edge", "size", "area", "borderelement", "path1", "path2", "maxbinsize", "nrofbins",
    "nrofcolors", "bin", "degree", "link", "zone", "sensor", "unit2", "partnerunits", "lower", "match",
    "col", "assign", "item", "man", "woman", "score", "pref",
)


def symbol_names(ground_text):
    """Atom names of the symbol table of a ground program."""
    lines = ground_text.splitlines()
    names = []
    try:
        start = lines.index("0") + 1
    except ValueError:
        return names
    for line in lines[start:]:
        if line == "0":
            break
        names.append(line.split(" ", 1)[1] if " " in line else "")
    return names


def has_minimize(ground_text):
    lines = ground_text.splitlines()
    end = lines.index("0") if "0" in lines else len(lines)
    return any(l.startswith("6 ") for l in lines[:end])


def random_cases(quick):
    n = 10 if quick else 60
    cases = [("tight smodels %d" % s, gen_programs.smodels_program(s)) for s in range(n)]
    cases += [("tight asp %d" % s, dorvtest.ground(gen_programs.asp_program(s))) for s in range(n // 2)]
    cases += [("non-tight %d" % s, gen_nontight.smodels_program(s)) for s in range(n)]
    cases += [("weights %d" % s, gen_weight_programs.smodels_program(s, recursive=s % 2 == 1))
              for s in range(n // 2)]
    return cases


def main():
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("dorv-domain answer sets")
    domain = os.path.join(bin_dir, "dorv-domain")
    combined_runs = 0
    for name, text in dorvtest.corpus_programs() + random_cases(dorvtest.quick()):
        if has_minimize(text):
            continue
        expected = dorvtest.clasp_answer_sets(text)
        configs = list(ALWAYS)
        names = [n for n in symbol_names(text) if n]
        if not any(re.match(r"^\s*(%s)" % "|".join(DOMAIN_PREFIXES), n) for n in names):
            configs += COMBINED
            combined_runs += 1
        for args in configs:
            models, incoherent, r = dorvtest.dorv_answer_sets(bin_dir, text, args=["-n", "0"] + args,
                                                               program="dorv-domain")
            diff = dorvtest.compare_answer_sets(models, incoherent, expected)
            if r.returncode != 0 or r.stderr:
                diff = f"exit {r.returncode}, stderr {r.stderr!r}"
            results.check(diff is None, f"{name} {' '.join(args) or '(default)'}: {diff}")
    results.check(combined_runs > 20, f"only {combined_runs} programs ran with the combined heuristics")
    results.finish()


if __name__ == "__main__":
    main()
