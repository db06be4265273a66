#!/usr/bin/env python3
"""dorv-domain with the bin-packing, graph-colouring and combined configuration
heuristics on small encodings that use the atom names each heuristic reads.

For random instances (fixed seeds) and a few fixed ones, compared with clasp:
- alone, a heuristic decides only its own atoms and gives up once they are
  decided, so it may stop before every answer set was printed: what it prints
  must be answer sets of clasp, without repeats, and the verdict must agree
  unless it gave up; and each heuristic must decide (not give up) in a
  share of its runs of each kind, or these checks would prove nothing;
- with a fallback (--heuristic-fallback, --heuristic-combined, --heuristic-ccp)
  `-n 0` must print exactly clasp's answer sets;
- a heuristic alone that gives up (an atom of no problem left open, DIMACS
  input without atom names) claims nothing: no INCOHERENT, OPTIMUM or
  consequences, "s UNKNOWN" in the DIMACS form; with the fallback every
  weak-constraint algorithm and both queries agree with clasp;
- the statistics lines after each answer set (and the combined configuration
  heuristic's lines when one of its phases ends) have their fixed form.
"""
import collections
import random
import re
import sys

import dorvtest as dt

PROGRAM = "dorv-domain"

# Runs of a heuristic on its own that may give up, by option and outcome
# ("decided" or "gave up"): the checks of such a run hold whenever it gives
# up, so each option must decide in a share of them.
ALONE_OUTCOMES = collections.Counter()
DECIDED_SHARE = 0.25

MINISAT_LINE = re.compile(r"Number of conflict \(minisat\): \d+$")
BINS_LINE = re.compile(r"(\d+) bins specified; (\d+) bins used in solution$")
COMBINED_LINES = [re.compile(r"solving time: \d[0-9.e+-]*$"), re.compile(r"fallback to minisat: (yes|no)$"),
                  re.compile(r"treshold reached: \d+ times $")]
CCP_BLOCK = [re.compile(x + "$") for x in
             (r"CCP", r"fallback", r"Number of conflict: \d+", r"Number of Choices: \d+", r"Number of Iterations: \d+")]


# ---------------------------------------------------------------------------
# Encodings
# ---------------------------------------------------------------------------

def bin_packing(sizes, nr_bins, capacity):
    """Items i0, i1, ... with the given sizes into bins b0, b1, ...; vertex_bin(I,B)."""
    facts = " ".join("item(i%d). size(i%d,%d)." % (i, i, s) for i, s in enumerate(sizes))
    facts += " " + " ".join("b(b%d)." % j for j in range(nr_bins))
    facts += " nrofbins(%d). maxbinsize(%d).\n" % (nr_bins, capacity)
    return facts + (
        "1 { vertex_bin(I,B) : b(B) } 1 :- item(I).\n"
        ":- b(B), #sum { S,I : vertex_bin(I,B), size(I,S) } > %d.\n" % capacity)


def random_bin_packing(rng):
    return [rng.randint(1, 6) for _ in range(rng.randint(3, 7))], rng.randint(2, 3), rng.randint(5, 10)


def colouring(nodes, edges, nr_colours):
    """Graph colouring with chosenColour(V,C), degree(V,D), link(A,B), nrofcolors(N)."""
    facts = " ".join("node(%d)." % v for v in range(nodes))
    facts += " " + " ".join("e(%d,%d)." % e for e in edges)
    facts += " " + " ".join("col(c%d)." % c for c in range(nr_colours)) + " nrofcolors(%d).\n" % nr_colours
    return facts + (
        "link(X,Y) :- e(X,Y).\n"
        "degree(X,D) :- node(X), D = #count { Y : e(X,Y) ; Y : e(Y,X) }.\n"
        "1 { chosenColour(X,C) : col(C) } 1 :- node(X).\n"
        ":- link(X,Y), chosenColour(X,C), chosenColour(Y,C).\n")


def random_colouring(rng):
    nodes = rng.randint(4, 8)
    p = rng.uniform(0.3, 0.7)
    edges = [(i, j) for i in range(nodes) for j in range(i + 1, nodes) if rng.random() < p] or [(0, 1)]
    return colouring(nodes, edges, rng.randint(2, 3))


def configuration(sizes, edges, capacity, matchings, nr_colours=2, nr_bins=2):
    """The combined configuration problem: vertex_color, vertex_bin and bin(K,B,V)
    with a capacity per bin of each colour, and one edge_matching_selected(A,E)
    per border element among the candidate pairs."""
    n = len(sizes)
    areas = sorted({a for a, _ in matchings})
    elements = sorted({e for _, e in matchings})
    text = "vertex(1..%d). colour(1..%d). binno(1..%d). nrofcolors(%d). nrofbins(%d). maxbinsize(%d).\n" % (
        n, nr_colours, nr_bins, nr_colours, nr_bins, capacity)
    text += " ".join("edge(%d,%d)." % e for e in edges) + "\n"
    text += " ".join("size(%d,%d)." % (v + 1, s) for v, s in enumerate(sizes)) + "\n"
    text += " ".join("area(%s)." % a for a in areas) + " " + " ".join("borderelement(%s)." % e for e in elements)
    text += "\n" + " ".join("cand(%s,%s)." % m for m in matchings) + "\n"
    return text + (
        "1 { vertex_color(V,K) : colour(K) } 1 :- vertex(V).\n"
        ":- edge(A,B), vertex_color(A,K), vertex_color(B,K).\n"
        "1 { vertex_bin(V,B) : binno(B) } 1 :- vertex(V).\n"
        "bin(K,B,V) :- vertex_color(V,K), vertex_bin(V,B).\n"
        ":- colour(K), binno(B), #sum { S,V : bin(K,B,V), size(V,S) } > %d.\n"
        "1 { edge_matching_selected(A,E) : cand(A,E) } 1 :- borderelement(E).\n" % capacity)


def random_configuration(rng):
    n = rng.randint(3, 5)
    edges = [(i, j) for i in range(1, n + 1) for j in range(1, n + 1) if i != j and rng.random() < 0.3] or [(1, 2)]
    elements = ["e%d" % e for e in range(rng.randint(1, 3))]
    matchings = [(a, e) for e in elements for a in ("a0", "a1") if a == "a0" or rng.random() < 0.7]
    return configuration([rng.randint(1, 3) for _ in range(n)], edges, rng.randint(3, 5), matchings)


# ---------------------------------------------------------------------------
# Checks
# ---------------------------------------------------------------------------

def split_output(stdout):
    """The lines after the banner, without blank lines."""
    lines = [l for l in stdout.splitlines() if l.strip()]
    if lines and lines[0] == "DORV 2.0":
        lines = lines[1:]
    return lines


def remove_ccp_blocks(lines):
    """Takes out the five-line blocks of the combined configuration heuristic;
    returns (remaining lines, number of blocks)."""
    rest, blocks, i = [], 0, 0
    while i < len(lines):
        window = lines[i:i + len(CCP_BLOCK)]
        if len(window) == len(CCP_BLOCK) and all(p.match(l) for p, l in zip(CCP_BLOCK, window)):
            blocks += 1
            i += len(CCP_BLOCK)
        else:
            rest.append(lines[i])
            i += 1
    return rest, blocks


def statistics_problem(lines, after_model, bins_check=None):
    """None when every answer set is followed by exactly the lines after_model
    describes (a list of patterns; the string "bins" stands for the
    bin-packing line, checked with bins_check(model, specified, used)) and
    nothing else is printed but INCOHERENT or OPTIMUM at the end; otherwise
    the fault.  The patterns may include the COST line of an optimization."""
    i = 0
    while i < len(lines):
        line = lines[i]
        if line in ("INCOHERENT", "OPTIMUM"):
            return None if i == len(lines) - 1 else "lines after %s: %r" % (line, lines[i + 1:])
        if not (line.startswith("{") and line.endswith("}")):
            return "unexpected line %r" % line
        model = frozenset(line[1:-1].split(", ")) if line != "{}" else frozenset()
        for k, pattern in enumerate(after_model):
            got = lines[i + 1 + k] if i + 1 + k < len(lines) else None
            if got is None:
                return "missing statistics line %d after an answer set" % k
            if pattern == "bins":
                m = BINS_LINE.match(got)
                if not m:
                    return "bad bin-packing line %r" % got
                fault = bins_check(model, int(m.group(1)), int(m.group(2)))
                if fault:
                    return fault
            elif not pattern.match(got):
                return "line %r does not match %s" % (got, pattern.pattern)
        i += 1 + len(after_model)
    return None


def bins_checker(nr_bins):
    def check(model, specified, used):
        in_use = {a[len("vertex_bin("):-1].split(",")[1] for a in model if a.startswith("vertex_bin(")}
        if specified != nr_bins or used != len(in_use):
            return "bins line says %d specified, %d used; expected %d and %d" % (specified, used, nr_bins,
                                                                                len(in_use))
        return None
    return check


def run(bin_dir, ground, args):
    models, incoherent, r = dt.dorv_answer_sets(bin_dir, ground, args=args, program=PROGRAM)
    fault = None
    if r.returncode != 0 or r.stderr:
        fault = "exit %d, stderr %r" % (r.returncode, r.stderr[:300])
    return models, incoherent, r.stdout, fault


def alone_fault(models, incoherent, r, expected, after_model=None, bins_check=None):
    """None when a run of a heuristic on its own is sound: printed answer
    sets are clasp's without repeats; either the heuristic gave up (no
    verdict, the line on standard error) or the run ended with the right
    verdict (a model when clasp has one, INCOHERENT when it has none)."""
    if not dt.gave_up(r) and (r.returncode != 0 or r.stderr):
        return "exit %d, stderr %r" % (r.returncode, r.stderr[:300])
    if dt.gave_up(r) and incoherent:
        return "INCOHERENT although the heuristic gave up"
    if not dt.gave_up(r) and (incoherent != (not expected) or bool(models) == (not expected)):
        return "verdict: %d answer sets, INCOHERENT %s; clasp has %d" % (len(models), incoherent, len(expected))
    if not set(models) <= set(expected):
        return "answer sets not in clasp: %s" % [sorted(m) for m in set(models) - set(expected)][:2]
    if len(set(models)) != len(models):
        return "an answer set printed twice"
    if after_model is not None:
        return statistics_problem(split_output(r.stdout), after_model, bins_check)
    return None


def check_alone(t, bin_dir, name, ground, expected, option, after_model, bins_check=None):
    """The heuristic on its own: sound by alone_fault, and the statistics
    have their form."""
    for n in ("1", "0"):
        what = "%s %s -n %s" % (name, option, n)
        models, incoherent, r = dt.dorv_answer_sets(bin_dir, ground, args=(option, "-n", n), program=PROGRAM)
        fault = alone_fault(models, incoherent, r, expected, after_model, bins_check)
        t.check(fault is None, "%s: %s" % (what, fault))
        ALONE_OUTCOMES[option + ", answer sets", "gave up" if dt.gave_up(r) else "decided"] += 1


def check_all(t, bin_dir, name, ground, expected, args, after_model, bins_check=None, ccp=False):
    """A run with a fallback: -n 0 prints exactly clasp's answer sets.
    Returns the number of the combined configuration heuristic's blocks."""
    what = "%s %s" % (name, " ".join(args))
    models, incoherent, out, fault = run(bin_dir, ground, tuple(args) + ("-n", "0"))
    lines, blocks = remove_ccp_blocks(split_output(out)) if ccp else (split_output(out), 0)
    if fault is None:
        fault = dt.compare_answer_sets(models, incoherent, expected)
    if fault is None:
        fault = statistics_problem(lines, after_model, bins_check)
    t.check(fault is None, "%s: %s" % (what, fault))
    return blocks


def solved(text):
    ground = dt.ground(text)
    return ground, dt.clasp_answer_sets(ground)


def bin_packing_cases(t, bin_dir, rng, rounds):
    alone = ["bins"]
    combined = [MINISAT_LINE, "bins"] + COMBINED_LINES
    fixed = [
        ("items of 5, 5, 3, 2", ([5, 5, 3, 2], 2, 10)),
        ("total size above the capacity", ([3, 2, 2], 2, 3)),
        ("fits in total, not as a packing", ([6, 6, 6], 2, 10)),
        ("one bin", ([2, 3, 4], 1, 9)),
    ]
    cases = fixed + [("random bin packing %d" % r, random_bin_packing(rng)) for r in range(rounds)]
    for name, (sizes, nr_bins, capacity) in cases:
        ground, expected = solved(bin_packing(sizes, nr_bins, capacity))
        check = bins_checker(nr_bins)
        check_alone(t, bin_dir, name, ground, expected, "--heuristic-binpacking", alone, check)
        check_all(t, bin_dir, name, ground, expected, ["--heuristic-binpacking", "--heuristic-fallback"], combined,
                  check)
        check_all(t, bin_dir, name, ground, expected, ["--heuristic-combined=binpacking"], combined, check)


def bin_packing_optimization_cases(t, bin_dir, rng, rounds):
    """Fewest bins used, with the fallback: clasp's optimum, and the
    statistics of each improving answer set after its cost line (a model
    and its cost are printed as one)."""
    after_model = [re.compile(r"COST \d+@1$"), MINISAT_LINE, "bins"] + COMBINED_LINES
    for r in range(rounds):
        sizes, nr_bins, capacity = random_bin_packing(rng)
        text = bin_packing(sizes, nr_bins, capacity) + "used(B) :- vertex_bin(I,B).\n#minimize { 1,B : used(B) }.\n"
        ground = dt.ground(text)
        optimum = dt.clasp_optimum(ground)
        r2 = dt.run_dorv(bin_dir, ground, args=("--heuristic-binpacking", "--heuristic-fallback"), program=PROGRAM)
        runs, proven, incoherent = dt.parse_dorv_optimization(r2.stdout)
        fault = None
        if r2.returncode not in (0, 30) or r2.stderr:
            fault = "exit %d, stderr %r" % (r2.returncode, r2.stderr[:300])
        elif optimum is None:
            fault = None if incoherent and not runs else "clasp finds no model; dorv printed %d" % len(runs)
        elif not proven or not runs or runs[-1][1] != optimum:
            fault = "optimum %s, dorv's last cost %s (OPTIMUM %s)" % (optimum, runs[-1][1] if runs else None, proven)
        if fault is None:
            fault = statistics_problem(split_output(r2.stdout), after_model, bins_checker(nr_bins))
        t.check(fault is None, "bin packing with fewest bins %d: %s" % (r, fault))


def colouring_cases(t, bin_dir, rng, rounds):
    combined = [MINISAT_LINE] + COMBINED_LINES
    k4 = [(i, j) for i in range(4) for j in range(i + 1, 4)]
    fixed = [
        ("complete graph of 4 with 3 colours", colouring(4, k4, 3)),
        ("complete graph of 4 with 4 colours", colouring(4, k4, 4)),
        ("odd cycle with 2 colours", colouring(5, [(0, 1), (1, 2), (2, 3), (3, 4), (0, 4)], 2)),
        ("star with 2 colours", colouring(5, [(0, 1), (0, 2), (0, 3), (0, 4)], 2)),
    ]
    cases = fixed + [("random colouring %d" % r, random_colouring(rng)) for r in range(rounds)]
    for name, text in cases:
        ground, expected = solved(text)
        check_alone(t, bin_dir, name, ground, expected, "--heuristic-colouring", [])
        check_all(t, bin_dir, name, ground, expected, ["--heuristic-colouring", "--heuristic-fallback"], combined)
        check_all(t, bin_dir, name, ground, expected, ["--heuristic-combined=Colouring"], combined)

    # Without links the heuristic cannot work: the combined heuristic drops it
    # with a message and the fallback finds every colouring.
    ground, expected = solved(colouring(3, [], 2))
    models, incoherent, out, fault = run(bin_dir, ground, ("--heuristic-colouring", "--heuristic-fallback", "-n", "0"))
    # The message comes while the input is read, before the banner.
    lines = [l for l in out.splitlines() if l.strip()]
    message = "colouring heuristic  will not be used because the input was not in the correct format"
    if fault is None:
        fault = dt.compare_answer_sets(models, incoherent, expected)
    if fault is None and lines[:2] != [message, "DORV 2.0"]:
        fault = "first lines %r" % (lines[:2],)
    if fault is None:
        fault = statistics_problem(lines[2:], combined)
    t.check(fault is None, "colouring without links, with fallback: %s" % fault)


def configuration_cases(t, bin_dir, rng, rounds):
    combined = [MINISAT_LINE] + COMBINED_LINES
    fixed = [
        ("path with matchings", configuration([2, 3, 2, 1], [(1, 2), (2, 3), (1, 4)], 4,
                                             [("a1", "e1"), ("a2", "e1"), ("a1", "e2"), ("a2", "e2"), ("a2", "e3")])),
        ("triangle with 2 colours", configuration([1, 1, 1], [(1, 2), (2, 3), (3, 1)], 4, [("a1", "e1")])),
        ("sizes above the capacity", configuration([3, 3, 3, 3, 3], [(1, 2)], 4, [("a1", "e1")])),
        ("cycle without sources", configuration([1, 2, 1, 2], [(1, 2), (2, 3), (3, 4), (4, 1)], 3,
                                               [("a1", "e1"), ("a2", "e1")])),
    ]
    cases = fixed + [("random configuration %d" % r, random_configuration(rng)) for r in range(rounds)]
    blocks = 0
    for name, text in cases:
        ground, expected = solved(text)
        for option in ("A1A2", "A2F", "A2FO", "A2AFO"):
            blocks += check_all(t, bin_dir, name, ground, expected, ["--heuristic-ccp=" + option], combined, ccp=True)
        blocks += check_all(t, bin_dir, name, ground, expected, ["--heuristic-combined=ccp"], combined, ccp=True)
    # The heuristic took part: its phases ended (and said so) in some runs.
    t.check(blocks > 0, "no run printed the combined configuration heuristic's statistics")


OPT_ALGORITHMS = ["oll", "pmres", "opt", "basic", "mgd", "interleaving-choices", "interleaving-restarts"]


def random_problem(rng, r):
    """A random colouring or bin-packing text (alternating), its option and
    the statistics after each answer set with the fallback."""
    if r % 2 == 0:
        return random_colouring(rng), "--heuristic-colouring", [MINISAT_LINE] + COMBINED_LINES, None
    sizes, nr_bins, capacity = random_bin_packing(rng)
    return (bin_packing(sizes, nr_bins, capacity), "--heuristic-binpacking",
            [MINISAT_LINE, "bins"] + COMBINED_LINES, bins_checker(nr_bins))


def open_atom_cases(t, bin_dir, rng, rounds):
    """An atom of no problem ({extra}) stays open after a heuristic decided
    its own atoms: alone it gives up, which is no proof (never INCOHERENT
    for a program with answer sets); with the fallback every answer set."""
    for r in range(rounds):
        text, option, combined, bins_check = random_problem(rng, r)
        ground, expected = solved(text + "{extra}.\n")
        name = "random problem %d with an open atom" % r
        for n in ("1", "0"):
            models, incoherent, run = dt.dorv_answer_sets(bin_dir, ground, args=(option, "-n", n), program=PROGRAM)
            fault = alone_fault(models, incoherent, run, expected)
            t.check(fault is None, "%s %s -n %s: %s" % (name, option, n, fault))
        check_all(t, bin_dir, name, ground, expected, [option, "--heuristic-fallback"], combined, bins_check)


def optimization_and_query_cases(t, bin_dir, rng, rounds):
    """Weak constraints (fewer uses of one colour, fewer bins) and cautious
    consequences: with the fallback clasp's optimum under every algorithm
    and clasp's consequences under both queries; alone, no claim that does
    not hold."""
    for r in range(rounds):
        text, option, _, _ = random_problem(rng, r)
        if option == "--heuristic-colouring":
            text += "#minimize { 1,X : chosenColour(X,c0) }.\n"
        else:
            text += "used(B) :- vertex_bin(I,B).\n#minimize { 1,B : used(B) }.\n"
        ground = dt.ground(text)
        optimum = dt.clasp_optimum(ground)
        cautious = dt.clasp_cautious(ground)
        for options in ([option], [option, "--heuristic-fallback"]):
            runs = [("--weakconstraints-algorithm=" + a, dt.optimum_fault, optimum) for a in OPT_ALGORITHMS]
            runs += [(q, dt.cautious_fault, cautious) for q in dt.QUERY_ALGORITHMS]
            for word, judge, expected in runs:
                run = dt.run_dorv_in_time(bin_dir, ground, options + [word], program=PROGRAM)
                fault = judge(run, expected)
                if fault is None and len(options) > 1 and dt.gave_up(run):
                    fault = "gave up with the fallback"
                if len(options) == 1:
                    kind = "%s, %s" % (option, "queries" if judge is dt.cautious_fault else "optimization")
                    ALONE_OUTCOMES[kind, "gave up" if dt.gave_up(run) else "decided"] += 1
                t.check(fault is None, "random problem %d %s %s: %s" % (r, " ".join(options), word, fault))


def dimacs_cases(t, bin_dir, rng, rounds):
    """DIMACS input has no atom names: alone a problem heuristic decides
    nothing and the run ends with "s UNKNOWN" (never "s UNSATISFIABLE" for a
    satisfiable formula) unless level 0 settles it; with the fallback the
    verdict is minisat's and the model satisfies the formula."""
    for r in range(rounds):
        n = rng.randint(5, 16)
        clauses = dt.random_kcnf(rng, n, int(n * rng.uniform(3.0, 5.5)))
        text = dt.cnf_text(n, clauses)
        verdict = {"SAT": "SATISFIABLE", "UNSAT": "UNSATISFIABLE"}[dt.minisat_verdict(text)]
        for option in ("--heuristic-colouring", "--heuristic-binpacking"):
            run = dt.run_dorv_in_time(bin_dir, text, [option], program=PROGRAM)
            got = dt.s_line(run.stdout)
            if dt.gave_up(run):
                fault = None if got == "UNKNOWN" and run.returncode == 0 else "s %s, exit %d" % (got, run.returncode)
            else:
                fault = dt.stderr_fault(run) or (None if got == verdict else "s %s, minisat %s" % (got, verdict))
            t.check(fault is None, "random formula %d %s: %s" % (r, option, fault))
            run = dt.run_dorv(bin_dir, text, [option, "--heuristic-fallback"], program=PROGRAM)
            got, models = dt.s_line(run.stdout), dt.v_lines(run.stdout)
            fault = None
            if run.returncode != {"SATISFIABLE": 10, "UNSATISFIABLE": 20}[verdict] or run.stderr:
                fault = "exit %d, stderr %r" % (run.returncode, run.stderr[:200])
            elif got != verdict:
                fault = "s %s, minisat %s" % (got, verdict)
            elif verdict == "SATISFIABLE" and not (len(models) == 1 and dt.satisfies(models[0], clauses)):
                fault = "model %s" % models
            t.check(fault is None, "random formula %d %s --heuristic-fallback: %s" % (r, option, fault))


def main():
    bin_dir = dt.bin_dir_from_args()
    rounds = 8 if dt.quick() else 40
    t = dt.Tally("test_domain_packing_colouring")
    bin_packing_cases(t, bin_dir, random.Random(105), rounds)
    bin_packing_optimization_cases(t, bin_dir, random.Random(107), rounds // 2)
    colouring_cases(t, bin_dir, random.Random(120), rounds)
    configuration_cases(t, bin_dir, random.Random(106), rounds)
    open_atom_cases(t, bin_dir, random.Random(108), rounds)
    optimization_and_query_cases(t, bin_dir, random.Random(109), rounds // 2)
    dimacs_cases(t, bin_dir, random.Random(110), rounds)
    check_alone_outcomes(t)
    t.finish()


def check_alone_outcomes(t):
    """Each heuristic on its own decided in at least DECIDED_SHARE of its
    runs of each kind (answer sets, optimization, queries)."""
    for kind in sorted({k for k, _ in ALONE_OUTCOMES}):
        decided, gave_up = ALONE_OUTCOMES[kind, "decided"], ALONE_OUTCOMES[kind, "gave up"]
        print("%s alone: decided %d, gave up %d" % (kind, decided, gave_up))
        t.check(decided >= DECIDED_SHARE * (decided + gave_up),
                "%s alone decided in %d of %d runs" % (kind, decided, decided + gave_up))


if __name__ == "__main__":
    main()
