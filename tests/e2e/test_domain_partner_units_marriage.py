"""dorv-domain's partner-units heuristic (--heuristic-pup, every mode) and
stable-marriage heuristic (--heuristic-sm) on encodings that use the atom
names they read, checked against clasp: the printed answer sets, the verdict,
all answer sets with -n 0, and the statistics lines after every answer set.

Stable marriage makes random choices seeded by the clock, so its checks look
only at the answers, never at the decisions."""
import random
import re
import sys

import dorvtest as dt

PROGRAM = "dorv-domain"

# ---------------------------------------------------------------------------
# Partner units
# ---------------------------------------------------------------------------

PUP_RULES = """
1 { unit2zone(U,Z) : comUnit(U) } 1 :- zone(Z).
1 { unit2sensor(U,S) : comUnit(U) } 1 :- sensor(S).
:- comUnit(U), maxElements(M), #count{ Z : unit2zone(U,Z) } > M.
:- comUnit(U), maxElements(M), #count{ S : unit2sensor(U,S) } > M.
partnerunits(U,P) :- unit2zone(U,Z), zone2sensor(Z,S), unit2sensor(P,S), U != P.
partnerunits(U,P) :- partnerunits(P,U).
:- comUnit(U), maxPU(M), #count{ P : partnerunits(U,P) } > M.
"""

PUP_MODES = ["QUICKPUP", "QUICKPUP*", "PRED", "PRED*"]


def pup_program(zones, sensors, edges, units, max_elements=2, max_pu=2, lower=None):
    """A partner-units instance: zones and sensors 1..n, edges (zone, sensor)."""
    if lower is None:
        lower = max(1, -(-max(zones, sensors) // max_elements))
    facts = ["maxPU(%d)." % max_pu, "maxElements(%d)." % max_elements, "lower(%d)." % lower,
             "zone(1..%d)." % zones, "sensor(1..%d)." % sensors, "comUnit(1..%d)." % units]
    facts += ["zone2sensor(%d,%d)." % e for e in sorted(edges)]
    return "\n".join(facts) + PUP_RULES


def random_pup(rng, most):
    """A connected instance with at most `most` zones and sensors each."""
    zones, sensors = rng.randint(1, most), rng.randint(1, most)
    placed, rest = [("z", 1)], [("z", i) for i in range(2, zones + 1)] + [("s", i) for i in range(1, sensors + 1)]
    rng.shuffle(rest)
    edges = set()
    while rest:
        for k, node in enumerate(rest):
            others = [p for p in placed if p[0] != node[0]]
            if others:
                break
        rest.pop(k)
        other = rng.choice(others)
        placed.append(node)
        zone, sensor = (node, other) if node[0] == "z" else (other, node)
        edges.add((zone[1], sensor[1]))
    for z in range(1, zones + 1):
        for s in range(1, sensors + 1):
            if rng.random() < 0.25:
                edges.add((z, s))
    max_elements, max_pu = rng.choice([1, 2]), rng.choice([1, 2])
    units = -(-max(zones, sensors) // max_elements) + rng.randint(0, 1)
    return pup_program(zones, sensors, edges, units, max_elements, max_pu), units


NUMBER = r"-?(?:\d+(?:\.\d*)?(?:e[-+]\d+)?|inf|nan)"


def pup_block(units):
    """Patterns of the twelve statistics lines of the partner-units heuristic."""
    return [r"PuP",
            r"Heuristic time \(preprocessing\) %s seconds" % NUMBER,
            r"Heuristic time \(decision making\) %s seconds" % NUMBER,
            r"\d+ conflicts occured",
            r"\d+ orders were created",
            r"\d+ heuristic decisions made",
            r"%s suggestions where already set to false %s \(on average\)" % (NUMBER, NUMBER),
            r"%s suggestions where already set to true %s \(on average\)" % (NUMBER, NUMBER),
            r"%d partnerunits were specified" % units,
            r"\d+ partnerunits were used",
            r"\d+ times the last element in the order was handled without finding a solution "
            r"\(current solution was checked\)",
            r"fallback to minisat: (no|yes \(no solution found\))"]


MINISAT_LINE = r"Number of conflict \(minisat\): \d+"
COMBINED_LINES = [r"solving time: %s" % NUMBER, r"fallback to minisat: (no|yes)", r"treshold reached: \d+ times "]


def blocks_after_answer_sets(stdout):
    """The lines printed after each answer set, up to the next answer set."""
    blocks = None
    for line in stdout.splitlines():
        if line.startswith("{") and line.endswith("}"):
            blocks = (blocks or []) + [[]]
        elif blocks is not None and line not in ("INCOHERENT",):
            blocks[-1].append(line)
    return blocks or []


def blocks_match(stdout, patterns):
    """None when every answer set is followed by exactly the given lines."""
    for i, block in enumerate(blocks_after_answer_sets(stdout)):
        if len(block) != len(patterns):
            return "block %d has %d lines, expected %d: %r" % (i, len(block), len(patterns), block)
        for line, pattern in zip(block, patterns):
            if not re.fullmatch(pattern, line):
                return "block %d: %r does not match %r" % (i, line, pattern)
    return None


def is_answer_set(text, ground, model):
    """Whether model is an answer set of the program text whose ground form is
    ground: clasp on the text with every atom of the symbol table fixed."""
    names = set()
    lines = ground.splitlines()
    start = lines.index("0") + 1
    for line in lines[start:]:
        if line == "0":
            break
        names.add(line.split(" ", 1)[1])
    fixed = ["%s:- %s%s." % ("", "" if name not in model else "not ", name) for name in sorted(names)]
    models = dt.clasp_answer_sets(dt.ground(text + "\n" + "\n".join(fixed)))
    return len(models) == 1 and models[0] == model


class Checker:
    def __init__(self, bin_dir, tally):
        self.bin_dir, self.tally = bin_dir, tally

    def check_first(self, name, text, options, stats):
        """-n 1 on a program too large to enumerate: the answer set printed is
        one (checked by clasp), or INCOHERENT exactly when clasp finds none."""
        ground = dt.ground(text)
        models, incoherent, r = self.run(ground, ["-n", "1"] + options)
        code, out = dt.clasp(["-n", "1"], ground)
        coherent = dt.parse_clasp_answer_sets(out)[1] == "SATISFIABLE"
        if coherent:
            ok = len(models) == 1 and not incoherent and is_answer_set(text, ground, models[0])
        else:
            ok = incoherent and not models
        ok = ok and r.returncode == 0 and not r.stderr
        self.tally.check(ok, "%s %s -n 1: %d answer sets, incoherent %s, clasp coherent %s, exit %d, stderr %r"
                         % (name, options, len(models), incoherent, coherent, r.returncode, r.stderr))
        bad = blocks_match(r.stdout, stats)
        self.tally.check(bad is None, "%s %s statistics: %s" % (name, options, bad))

    def run(self, text, args):
        r = dt.run_dorv(self.bin_dir, text, args, program=PROGRAM)
        models, incoherent = dt.parse_dorv_answer_sets(r.stdout)
        return models, incoherent, r

    def check(self, name, text, options, expected, stats):
        """Runs -n 0 (compared with clasp's answer sets `expected`) and -n 1
        (one of them, or INCOHERENT), and checks the statistics lines."""
        models, incoherent, r = self.run(text, ["-n", "0"] + options)
        diff = dt.compare_answer_sets(models, incoherent, expected)
        if r.returncode != 0 or r.stderr:
            diff = "exit %d, stderr %r" % (r.returncode, r.stderr)
        self.tally.check(diff is None, "%s %s -n 0: %s" % (name, options, diff))
        if diff is None:
            blocks = blocks_after_answer_sets(r.stdout)
            self.tally.check(len(blocks) == len(models), "%s %s: %d statistics blocks for %d answer sets"
                             % (name, options, len(blocks), len(models)))
            bad = blocks_match(r.stdout, stats)
            self.tally.check(bad is None, "%s %s statistics: %s" % (name, options, bad))

        models, incoherent, r = self.run(text, ["-n", "1"] + options)
        if expected:
            ok = len(models) == 1 and not incoherent and models[0] in set(expected)
        else:
            ok = incoherent and not models
        ok = ok and r.returncode == 0 and not r.stderr
        self.tally.check(ok, "%s %s -n 1: %d answer sets, incoherent %s, clasp %d, exit %d, stderr %r"
                         % (name, options, len(models), incoherent, len(expected), r.returncode, r.stderr))


def pup_fixed_cases():
    """(name, program text, number of units)."""
    cases = []
    path = {(1, 1), (1, 2), (2, 2), (2, 3), (3, 3)}
    cases.append(("path", pup_program(3, 3, path, 2), 2))
    # The search must exhaust every placement: a unit has one partner and
    # one zone and one sensor, and the path needs three units in a row.
    cases.append(("path without room", pup_program(3, 2, {(1, 1), (2, 1), (2, 2), (3, 2)}, 3, 1, 1), 3))
    # Too few units for the zones: the heuristic gives up before any order.
    cases.append(("capacity", pup_program(3, 1, {(1, 1), (2, 1), (3, 1)}, 1), 1))
    cases.append(("capacity with answer sets", pup_program(4, 1, {(1, 1), (2, 1), (3, 1), (4, 1)}, 2), 2))
    # Two components: no order reaches every node.
    cases.append(("disconnected", pup_program(2, 2, {(1, 1), (2, 2)}, 2), 2))
    # A sensor joined to seven zones is reached for expansion.
    star = {(z, 1) for z in range(1, 8)}
    cases.append(("star", pup_program(7, 1, star, 4, 2, 2), 4))
    # Neighbours named 10, 9 and 100.
    cases.append(("names", pup_program(1, 100, {(1, 10), (1, 9), (1, 100)}, 2, 2, 2, 2).replace(
        "sensor(1..100).", "sensor(9). sensor(10). sensor(100)."), 2))
    return cases


def test_pup(checker, rng):
    for name, text, units in pup_fixed_cases():
        ground = dt.ground(text)
        expected = dt.clasp_answer_sets(ground)
        for mode in PUP_MODES:
            checker.check(name, ground, ["--heuristic-pup=" + mode], expected, pup_block(units))

    count = 12 if dt.quick() else 60
    for case in range(count):
        text, units = random_pup(rng, 4)
        ground = dt.ground(text)
        expected = dt.clasp_answer_sets(ground)
        for mode in PUP_MODES:
            checker.check("random %d" % case, ground, ["--heuristic-pup=" + mode], expected, pup_block(units))

    # Larger instances: the first answer set or the verdict only.
    for case in range(4 if dt.quick() else 25):
        text, units = random_pup(rng, 8)
        for mode in PUP_MODES:
            checker.check_first("large %d" % case, text, ["--heuristic-pup=" + mode], pup_block(units))


def test_pup_other_input(checker):
    """Programs without the partner-units atoms: nothing is placed and the
    remaining atoms are decided false, which still finds every answer set."""
    text = dt.ground("{a; b; c}. :- a, b. d :- c, not a.")
    expected = dt.clasp_answer_sets(text)
    for mode in PUP_MODES:
        checker.check("no partner-units atoms", text, ["--heuristic-pup=" + mode], expected, pup_block(0))


def test_pup_combined(checker):
    name, text, units = pup_fixed_cases()[0]
    ground = dt.ground(text)
    expected = dt.clasp_answer_sets(ground)
    stats = [MINISAT_LINE] + pup_block(units) + COMBINED_LINES
    checker.check("combined", ground, ["--heuristic-pup=QUICKPUP", "--heuristic-fallback"], expected, stats)
    checker.check("combined list", ground, ["--heuristic-combined=pup"], expected, stats)
    # The give-up of the heuristic hands over to the fallback.
    ground = dt.ground(pup_fixed_cases()[4][1])
    checker.check("combined disconnected", ground, ["--heuristic-pup=PRED", "--heuristic-fallback"],
                  dt.clasp_answer_sets(ground), stats)
    # Input without the atoms: the member is dropped with a message.
    ground = dt.ground(sm_program(2, {}, {}))
    r = dt.run_dorv(checker.bin_dir, ground, ["--heuristic-combined=pup"], program=PROGRAM)
    checker.tally.check("PuP heuristic will not be used because the input was not in the correct format\n" in r.stdout,
                        "combined list on other input: %r" % r.stdout[:300])


OPT_ALGORITHMS = ["oll", "pmres", "opt", "basic", "mgd", "interleaving-choices", "interleaving-restarts"]

# Units in use, to be as few as possible.
PUP_MINIMIZE = """
usedunit(U) :- unit2zone(U,Z).
usedunit(U) :- unit2sensor(U,S).
#minimize { 1,U : usedunit(U) }.
"""

# Three zones and three sensors without the partner limit: after a model the
# heuristic's nogoods bring the engine back to level 0, below the bound of
# the model-guided algorithms.
PUP_FEWEST_UNITS = """
zone(1). zone(2). zone(3). sensor(101). sensor(102). sensor(103). comUnit(1). comUnit(2). comUnit(3).
zone2sensor(1,101). zone2sensor(1,102). zone2sensor(2,101). zone2sensor(2,103). zone2sensor(3,102). maxElements(2).
1 { unit2zone(U,Z) : comUnit(U) } 1 :- zone(Z).
1 { unit2sensor(U,S) : comUnit(U) } 1 :- sensor(S).
:- comUnit(U), maxElements(M), #count { Z : unit2zone(U,Z) } > M.
:- comUnit(U), maxElements(M), #count { S : unit2sensor(U,S) } > M.
partnerunits(U,P) :- unit2zone(U,Z), zone2sensor(Z,S), unit2sensor(P,S), U != P.
""" + PUP_MINIMIZE


def test_pup_optimization(checker, rng):
    """Fewest units: with the fallback every weak-constraint algorithm proves
    clasp's optimum and both query algorithms print clasp's consequences;
    alone, a run claims nothing that does not hold."""
    cases = [("fewest units", PUP_FEWEST_UNITS)]
    for case in range(3 if dt.quick() else 12):
        cases.append(("random fewest units %d" % case, random_pup(rng, 3)[0] + PUP_MINIMIZE))
    for name, text in cases:
        ground = dt.ground(text)
        optimum = dt.clasp_optimum(ground)
        cautious = dt.clasp_cautious(ground)
        for mode in (PUP_MODES if name == "fewest units" else [rng.choice(PUP_MODES)]):
            for fallback in ([], ["--heuristic-fallback"]):
                options = ["--heuristic-pup=" + mode] + fallback
                for algorithm in OPT_ALGORITHMS:
                    r = dt.run_dorv_in_time(checker.bin_dir, ground,
                                            options + ["--weakconstraints-algorithm=" + algorithm], program=PROGRAM)
                    fault = dt.optimum_fault(r, optimum)
                    if fault is None and fallback and dt.gave_up(r):
                        fault = "gave up with the fallback"
                    checker.tally.check(fault is None, "%s %s %s: %s" % (name, " ".join(options), algorithm, fault))
                for query in dt.QUERY_ALGORITHMS:
                    r = dt.run_dorv_in_time(checker.bin_dir, ground, options + [query], program=PROGRAM)
                    fault = dt.cautious_fault(r, cautious)
                    if fault is None and fallback and dt.gave_up(r):
                        fault = "gave up with the fallback"
                    checker.tally.check(fault is None, "%s %s %s: %s" % (name, " ".join(options), query, fault))


# ---------------------------------------------------------------------------
# Stable marriage
# ---------------------------------------------------------------------------

SM_RULES = """
1 { match(M,W) : woman(W) } 1 :- man(M).
1 { match(M,W) : man(M) } 1 :- woman(W).
:- match(M,W1), match(M2,W), manAssignsScore(M,W,S1), manAssignsScore(M,W1,S0), S1 > S0,
   womanAssignsScore(W,M,T1), womanAssignsScore(W,M2,T0), T1 > T0.
"""


def sm_program(n, man_scores, woman_scores, extra=""):
    """n men m1.. and n women w1..; scores keyed by (man, woman) numbers,
    1 when missing."""
    facts = ["man(m%d)." % i for i in range(1, n + 1)] + ["woman(w%d)." % i for i in range(1, n + 1)]
    for m in range(1, n + 1):
        for w in range(1, n + 1):
            facts.append("manAssignsScore(m%d,w%d,%d)." % (m, w, man_scores.get((m, w), 1)))
            facts.append("womanAssignsScore(w%d,m%d,%d)." % (w, m, woman_scores.get((m, w), 1)))
    return "\n".join(facts) + SM_RULES + extra


def random_sm(rng, n, extra=""):
    top = rng.choice([2, n + 1, 10])
    scores = lambda: {(m, w): rng.randint(-1, top) for m in range(1, n + 1) for w in range(1, n + 1)}
    return sm_program(n, scores(), scores(), extra)


def test_sm(checker, rng):
    options = ["--heuristic-sm"]
    # Everyone agrees: m_i and w_i like each other best.
    likes = {(i, i): 5 for i in range(1, 4)}
    cases = [("agreed", sm_program(3, likes, likes)),
             ("indifferent", sm_program(3, {}, {})),
             ("one couple", sm_program(1, {}, {})),
             ("m1 alone", sm_program(3, likes, likes, ":- match(m1,W), woman(W).")),
             ("fixed couple", sm_program(3, likes, likes, ":- not match(m1,w2).")),
             ("forbidden couples", sm_program(3, likes, likes, ":- match(m1,w1). :- match(m2,w2)."))]
    for case in range(8 if dt.quick() else 40):
        n = rng.randint(2, 4)
        extra = rng.choice(["", "", ":- match(m1,w1).", ":- not match(m2,w1)."])
        cases.append(("random %d" % case, random_sm(rng, n, extra)))
    for name, text in cases:
        ground = dt.ground(text)
        expected = dt.clasp_answer_sets(ground)
        checker.check(name, ground, options, expected, [MINISAT_LINE])
    # Larger instances: the first answer set.
    for case in range(3 if dt.quick() else 12):
        checker.check_first("large %d" % case, random_sm(rng, rng.randint(5, 9)), options, [MINISAT_LINE])
    # Other input: every decision comes from the activity heuristic.
    ground = dt.ground(pup_fixed_cases()[0][1])
    checker.check("partner units input", ground, options, dt.clasp_answer_sets(ground), [MINISAT_LINE])


def main():
    args = dt.parse_args(__doc__)
    tally = dt.Tally("test_domain_partner_units_marriage")
    checker = Checker(args.bin_dir, tally)
    rng = random.Random(20260521)
    test_pup(checker, rng)
    test_pup_other_input(checker)
    test_pup_combined(checker)
    test_pup_optimization(checker, rng)
    test_sm(checker, rng)
    tally.finish()


if __name__ == "__main__":
    main()
