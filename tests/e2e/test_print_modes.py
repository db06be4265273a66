#!/usr/bin/env python3
"""The print modes print what they say.  --printdimacs of a ground program
is a DIMACS formula (minisat reads it; the banner is a comment line) whose
verdict is the program's when nothing is left out, and which is
satisfiable whenever the program has an answer set; a "c left out" line
names the aggregates, stable-model checks and weak constraints it leaves
out.  --printprogram shows every variable that has no name of its own by
its number: a CNF's clauses as they were read, a ground program's
auxiliary atoms."""
import random
import re
import subprocess
import sys

import dorvtest as t
import gen_mixed
import gen_nontight
import gen_programs
import gen_weight_programs

LEFT_OUT = "c left out of this formula:"


def minisat(text):
    """minisat's exit code on a DIMACS text (10 SAT, 20 UNSAT; else it
    could not read it) and its standard output."""
    def go(name):
        p = subprocess.run(["minisat", "-verb=0", name], capture_output=True, text=True, timeout=120)
        return p.returncode, p.stdout
    return t._with_file(text, ".cnf", go)


def programs(count):
    """(name, ground text) of tight, weighted, non-tight and mixed programs."""
    for seed in range(count):
        kind = seed % 4
        if kind == 0:
            yield "tight %d" % seed, gen_programs.smodels_program(seed)
        elif kind == 1:
            yield "weight %d" % seed, gen_weight_programs.smodels_program(seed, recursive=seed % 8 == 5)
        elif kind == 2:
            yield "non-tight %d" % seed, gen_nontight.smodels_program(seed)
        else:
            yield "mixed %d" % seed, t.ground(gen_mixed.text(seed))


def check_printdimacs(f, dorv, count):
    for name, g in programs(count):
        code, out, err = t.run([dorv, "--printdimacs"], g)
        coherent = bool(t.clasp_all_answer_sets(g))
        if out.endswith("INCOHERENT\n"):
            # Reading or preprocessing found the contradiction.
            f.check(not coherent and code == 0, "%s: INCOHERENT, clasp %s" % (name, coherent))
            continue
        f.check(code == 0 and not err and out.startswith(t.BANNER_SCRIPT + "\n"),
                "%s: exit %d, stderr %r, %r" % (name, code, err, out[:80]))
        verdict, said = minisat(out)
        if not f.check(verdict in (10, 20), "%s: minisat cannot read it (%d): %s\n%s" % (name, verdict, said, out[:300])):
            continue
        left_out = [l for l in out.splitlines() if l.startswith(LEFT_OUT)]
        weaker = any("need not be answer sets" in l for l in left_out)
        if coherent or weaker:
            f.check(verdict == 10 or not coherent, "%s: unsatisfiable, but the program has answer sets" % name)
        else:
            f.check(verdict == 20, "%s: satisfiable, but the program has no answer set and nothing is left out" % name)
    # A weight rule that the formula leaves out: satisfiable, no answer set.
    g = t.ground("{b; c; d}.\na :- 2 {b; c; d}.\n:- not a.\n:- b, c.\n:- b, d.\n:- c, d.\n")
    code, out, err = t.run([dorv, "--printdimacs"], g)
    f.check(re.search(r"^c left out of this formula: aggregates \(weight and cardinality rules\) 1; "
                      r"its models need not be answer sets of the program$", out, re.M) is not None,
            "weight rule: no line saying it is left out: %r" % out)
    f.check(minisat(out)[0] == 10 and not t.clasp_all_answer_sets(g), "weight rule: the formula's verdict")


def check_printprogram(f, dorv, count):
    rng = random.Random(1107)
    for case in range(count):
        n = rng.randint(2, 30)
        clauses = [[v if rng.random() < 0.5 else -v for v in rng.sample(range(1, n + 1), rng.randint(2, min(n, 5)))]
                   for _ in range(rng.randint(1, 3 * n))]
        code, out, err = t.run([dorv, "--printprogram"], t.cnf_text(n, clauses))
        printed = []
        for line in out.splitlines()[1:]:
            m = re.fullmatch(r"\[ (.*) \]", line)
            literals = m.group(1).split(" | ") if m else []
            if not all(re.fullmatch(r"~?\d+", x) for x in literals) or not literals:
                printed = None
                break
            printed.append(sorted(-int(x[1:]) if x.startswith("~") else int(x) for x in literals))
        f.check(code == 0 and printed is not None and sorted(printed) == sorted(sorted(c) for c in clauses),
                "cnf %d: clauses %s printed as\n%s" % (case, clauses, out))
    # A ground program's auxiliary atoms (rule bodies) by their numbers.
    g = t.ground("{b; c; d}.\na :- b, not c.\na :- d.\n")
    code, out, err = t.run([dorv, "--printprogram"], g)
    literals = [x for line in out.splitlines()[2:] for x in line.strip("[] ").split(" | ")]
    f.check(code == 0 and literals and all(re.fullmatch(r"~?([a-d]|\d+)", x) for x in literals),
            "ground program: %r" % out)


def main():
    dorv = t.binary(t.parse_args(__doc__).bin_dir)
    f = t.Failures()
    quick = t.quick()
    check_printdimacs(f, dorv, 40 if quick else 200)
    check_printprogram(f, dorv, 20 if quick else 100)
    return f.report("test_print_modes")


if __name__ == "__main__":
    sys.exit(main())
