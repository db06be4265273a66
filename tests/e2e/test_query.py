#!/usr/bin/env python3
"""Cautious consequences (--query-algorithm=ict and =or) against
`clasp -e cautious -n 0`: small programs whose consequences are known, the
output forms and progress lines, CNF input, and a differential run over
random programs (tight, non-tight and disjunctive, with weight rules) and
random CNFs with fixed seeds."""
import random

import dorvtest
import gen_nontight
import gen_programs
import gen_weight_programs
from dorvtest import QUERY_ALGORITHMS

# (name, ASP text, the cautious consequences, None when there is no answer set)
KNOWN = [
    ("facts only", "a. b :- a.", {"a", "b"}),
    ("one answer set", "{a;b;c}. :- a, b. :- not a, not b. :- b. c :- a. d :- c, not e. e :- b.",
     {"a", "c", "d"}),
    ("true in some answer sets only", "{a}. b :- a. b :- not a. c :- a.", {"b"}),
    ("no consequence", "{a;b}.", set()),
    ("every answer set differs", "1 {p(1..4)} 1.", set()),
    ("choice forced by constraints", "1 {p(1..4)} 1. :- p(1). :- p(2). :- p(4). q :- p(X), X > 2.",
     {"p(3)", "q"}),
    ("disjunction", "a | b. c :- a. c :- b. d :- a, b.", {"c"}),
    ("disjunction with a loop", "a | b. a :- b. b :- a.", {"a", "b"}),
    ("unsupported loop", "{c}. a :- b. b :- a. a :- c. d :- not a.", set()),
    ("loop or its alternative", "{c}. a :- b. b :- a. a :- c. d :- not a. :- d.", {"a", "b", "c"}),
    ("even negative cycle", "a :- not b. b :- not a. c :- a. c :- b. d :- not c.", {"c"}),
    ("incoherent odd cycle", "a :- not a.", None),
    ("incoherent constraint", "{a}. :- a. :- not a.", None),
    ("hidden atoms", "{a;b}. h :- a. h :- b. :- not h. g :- h. x :- a, b. "
                     "#show a/0. #show b/0. #show g/0. #show x/0.", {"g"}),
    ("all atoms hidden", "{a;b}. c :- a. c :- b. :- not c. #show.", set()),
    ("weak constraints are ignored", "{a;b}. :- not a, not b. c :- a. c :- b. :~ a. [1@1] :~ b. [2@2]",
     {"c"}),
    ("count aggregate", "{p(1..3)}. :- not 2 {p(1..3)}. :- p(1), p(2). ok :- 2 {p(1..3)}.", {"p(3)", "ok"}),
    ("3-colouring of a triangle with a fixed node",
     "n(1..3). e(1,2). e(2,3). e(1,3). c(r;g;b). 1 {col(N,C) : c(C)} 1 :- n(N). "
     ":- e(X,Y), col(X,C), col(Y,C). col(1,r). #show col/2.", {"col(1,r)"}),
    ("3-colouring of a path with a fixed end",
     "n(1..4). e(1,2). e(2,3). e(3,4). c(r;g). 1 {col(N,C) : c(C)} 1 :- n(N). "
     ":- e(X,Y), col(X,C), col(Y,C). col(1,r). #show col/2.",
     {"col(1,r)", "col(2,g)", "col(3,r)", "col(4,g)"}),
]


def known_programs(results, bin_dir):
    for name, asp, expected in KNOWN:
        text = dorvtest.ground(asp)
        expected = frozenset(expected) if expected is not None else None
        clasp = dorvtest.clasp_cautious(text)
        results.check(clasp == expected, "%s: clasp says %s" % (name, clasp))
        dorvtest.check_query(results, bin_dir, text, expected, name)
        # -n and the enumeration settings play no part in a query.
        dorvtest.check_query(results, bin_dir, text, expected, name + " with -n 0", ("-n", "0"))
        # The domain solver shares the query.
        dorvtest.check_query(results, bin_dir, text, expected, name, program="dorv-domain")


def one_answer_set(results, bin_dir):
    """With a single answer set the query prints exactly that answer set."""
    asp = "{a;b;c;d}. :- not a. :- b. c :- a, not b. :- c, d. e :- c. #show a/0. #show c/0. #show e/0."
    text = dorvtest.ground(asp)
    models = dorvtest.clasp_answer_sets(text)
    results.check(len(models) == 1, "one answer set: clasp has %d" % len(models))
    expected_line = dorvtest.run_dorv(bin_dir, text, ()).stdout.splitlines()[-1]
    for algorithm in QUERY_ALGORITHMS:
        r = dorvtest.run_dorv(bin_dir, text, (algorithm,))
        lines = r.stdout.splitlines()
        results.check(lines[2:] == [expected_line] and set(expected_line[1:-1].split(", ")) == models[0],
                      "one answer set %s: %r, enumeration printed %r" % (algorithm, lines, expected_line))


def output_forms(results, bin_dir):
    """Each builder prints the answers as one model and the verdict its way."""
    coherent = dorvtest.ground("{a}. b :- a. b :- not a. c :- b.")
    incoherent = dorvtest.ground("a :- not a.")
    banner = "DORV 2.0 [script: PYTHON]"
    cases = [
        # (options, ground text, exit code, the whole output)
        ((), coherent, 0, banner + "\n\n{b, c}\n"),
        ((), incoherent, 0, banner + "\n\nINCOHERENT\n"),
        (("--silent",), coherent, 0, "{b, c}\n"),
        (("--competition-output",), coherent, 10, "ANSWER\nb. c. \n"),
        (("--competition-output",), incoherent, 20, "INCONSISTENT\n"),
        (("--third-competition-output",), coherent, 0, "ANSWER SET FOUND\nb. c. \n"),
        (("--multi",), coherent, 10, "v\nANSWER\nb. c. \n\n"),
        (("--multi",), incoherent, 20, "v\nINCONSISTENT\n\n"),
        (("--dimacs",), coherent, 10, "c " + banner + "\ns SATISFIABLE\nc solution 1\nv\n"),
        (("--dimacs",), incoherent, 20, "c " + banner + "\ns UNSATISFIABLE\n"),
    ]
    for options, text, code, expected in cases:
        for algorithm in QUERY_ALGORITHMS:
            r = dorvtest.run_dorv(bin_dir, text, (algorithm, *options))
            results.check(r.returncode == code and r.stdout == expected and not r.stderr,
                          "output %s %s: exit %d, %r, stderr %r" % (
                              " ".join(options), algorithm, r.returncode, r.stdout, r.stderr))


def progress_lines(results, bin_dir):
    """"Certain answer: " lines come as each answer is proven, in the order
    of the final print; with verbosity 2 the number of candidates follows
    each reduction of the candidates and never grows."""
    programs = [
        "x. {a;b;c;d}. :- not a, not b. e :- a. e :- b. f :- c. f :- not c. g :- e, f. h :- d.",
        "1 {p(1..5)} 3. q(X) :- p(X). r :- q(X). s :- not p(1). s :- p(1).",
        gen_programs.asp_program(7),
        "a :- not a.",
        "a :- not b. b :- not a. c :- a. c :- b. d :- not c.",
        "1{p(1..3)}1. 1{q(1..3)}1. :- p(X), q(X). r :- p(1). r :- p(2). r :- p(3). "
        "s :- q(1), p(2). s :- q(1), p(3). s :- not q(1).",
        "1 {p(1..6)} 2. t :- p(X), X < 4. t :- p(X), X > 2. :- p(1), p(4). u :- t. v :- p(6).",
    ]
    for i, program in enumerate(programs):
        text = dorvtest.ground(program)
        expected = dorvtest.clasp_cautious(text)
        for algorithm in QUERY_ALGORITHMS:
            quiet, _ = dorvtest.dorv_query(bin_dir, text, algorithm)
            results.check(not quiet.certain and not quiet.counts, "progress %d %s: lines without verbosity" %
                          (i, algorithm))
            for verbosity in (1, 2):
                out, r = dorvtest.dorv_query(bin_dir, text, algorithm, ("--query-verbosity=%d" % verbosity,))
                what = "progress %d %s verbosity %d" % (i, algorithm, verbosity)
                if expected is None:
                    results.check(out.consequences() is None and not out.certain and not out.counts,
                                  what + ": %r" % r.stdout)
                    continue
                results.check(out.consequences() == expected, what + ": %r" % r.stdout)
                results.check(out.certain == out.answers, what + ": certain %r, printed %r" % (out.certain, out.answers))
                if verbosity == 1:
                    results.check(not out.counts, what + ": count lines %r" % out.counts)
                else:
                    # Overestimate reduction prints the count with every
                    # clause, and after the last clause every candidate left
                    # is proven; coherence testing prints it after a search
                    # that found an answer set, and later a candidate left
                    # may still turn out false at level 0.
                    counts = out.counts
                    lines = r.stdout.splitlines()
                    last = max((k for k, line in enumerate(lines) if line.startswith("Number of")), default=-1)
                    proven_after = sum(1 for line in lines[last + 1:] if line.startswith("Certain answer: "))
                    if algorithm.endswith("or"):
                        complete = bool(counts) and proven_after == counts[-1]
                    else:
                        complete = not counts or proven_after <= counts[-1]
                    results.check(complete and all(a >= b for a, b in zip(counts, counts[1:])),
                                  what + ": %r" % lines)


# ---------------------------------------------------------------------------
# CNF input
# ---------------------------------------------------------------------------

def parse_dimacs_query(stdout):
    """(the variables of the v line, None without one; the s verdict; the
    names of the "Certain answer: " lines)."""
    values, verdict, certain = None, None, []
    for line in stdout.splitlines():
        if line.startswith("v"):
            values = [int(x) for x in line.split()[1:]]
        elif line.startswith("s "):
            verdict = line[2:]
        elif line.startswith("Certain answer: "):
            certain.append(line[len("Certain answer: "):])
    return values, verdict, certain


def check_cnf(results, bin_dir, num_vars, clauses, name, verbose=False):
    text = dorvtest.cnf_text(num_vars, clauses)
    expected = dorvtest.clasp_cautious(text)
    for algorithm in QUERY_ALGORITHMS:
        extra = ("--query-verbosity=1",) if verbose else ()
        r = dorvtest.run_dorv(bin_dir, text, (algorithm, *extra))
        values, verdict, certain = parse_dimacs_query(r.stdout)
        what = "%s %s" % (name, algorithm)
        if expected is None:
            ok = r.returncode == 20 and verdict == "UNSATISFIABLE" and values is None and not certain
        else:
            ok = (r.returncode == 10 and verdict == "SATISFIABLE" and values is not None
                  and len(set(values)) == len(values) and frozenset(values) == expected)
            if verbose:
                ok = ok and certain == ["1"] * len(values)
        results.check(ok and not r.stderr, "%s: exit %d, %r, clasp %s" % (
            what, r.returncode, r.stdout, sorted(expected) if expected is not None else None))


CNFS = [
    ("cnf unit and implications", 4, [[1], [-1, 2], [3, 4], [-3, 2]]),
    ("cnf no consequence", 3, [[1, 2, 3]]),
    ("cnf unsatisfiable", 2, [[1, 2], [-1, 2], [1, -2], [-1, -2]]),
    # Gates that the preprocessor would eliminate: x <-> (~y & ~z) is true in
    # the first model but not in every one.
    ("cnf gate of negations", 3, [[-1, -2], [-1, -3], [1, 2, 3]]),
    ("cnf gate of negations with more", 4, [[-1, -2], [-1, -3], [1, 2, 3], [-4, 2, 3]]),
    ("cnf gate with a forced input", 4, [[-1, 2], [-1, 3], [1, -2, -3], [2], [3, 4], [-4, 1]]),
    ("cnf equivalence chain", 5, [[-1, 2], [-2, 3], [-3, 4], [-4, 5], [-5, 1], [1, 3]]),
]


def cnf_inputs(results, bin_dir, seeds):
    for name, n, clauses in CNFS:
        check_cnf(results, bin_dir, n, clauses, name, verbose=True)
    for seed in seeds:
        rng = random.Random(seed)
        n = rng.randint(4, 14)
        clauses = dorvtest.random_kcnf(rng, n, int(n * rng.uniform(2.0, 4.6)), rng.choice([2, 3, 3]))
        clauses += [[rng.choice([-1, 1]) * rng.randint(1, n)] for _ in range(rng.choice([0, 0, 1]))]
        check_cnf(results, bin_dir, n, clauses, "random cnf seed %d" % seed, verbose=seed % 5 == 0)


# ---------------------------------------------------------------------------
# Random programs
# ---------------------------------------------------------------------------

# The model checker's settings, varied over the non-tight programs.
CHECKER_OPTIONS = [(), ("--exchange-clauses",), ("--forward-partialchecks",), ("--backward-partialchecks",)]


def random_programs(results, bin_dir, counts):
    n_tight, n_asp, n_nontight, n_weight, n_cautious = counts
    cases = [("tight smodels", s, lambda s: gen_programs.smodels_program(s)) for s in range(n_tight)]
    cases += [("tight asp", s, lambda s: dorvtest.ground(gen_programs.asp_program(s))) for s in range(n_asp)]
    cases += [("non-tight", s, lambda s: gen_nontight.smodels_program(s)) for s in range(n_nontight)]
    cases += [("weight", s, lambda s: gen_weight_programs.smodels_program(s, s % 2 == 1))
              for s in range(n_weight)]
    cases += [("shared atoms", s, lambda s: dorvtest.ground(gen_programs.cautious_program(s, s % 3 == 2)))
              for s in range(n_cautious)]
    for kind, seed, make in cases:
        text = make(seed)
        expected = dorvtest.clasp_cautious(text)
        extra = ("--query-verbosity=2",) if seed % 7 == 0 else ()
        if kind == "non-tight":
            extra += CHECKER_OPTIONS[seed % len(CHECKER_OPTIONS)]
        dorvtest.check_query(results, bin_dir, text, expected, "%s seed %d" % (kind, seed), extra)


def main():
    dorvtest.tiny_schedules()
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("cautious consequences")
    quick = dorvtest.quick()
    known_programs(results, bin_dir)
    one_answer_set(results, bin_dir)
    output_forms(results, bin_dir)
    progress_lines(results, bin_dir)
    cnf_inputs(results, bin_dir, range(30) if quick else range(250))
    random_programs(results, bin_dir, (30, 15, 20, 15, 30) if quick else (250, 120, 200, 120, 250))
    results.finish()


if __name__ == "__main__":
    main()
