#!/usr/bin/env python3
"""Non-tight and disjunctive programs: positive loops, reachability,
Hamiltonian cycles, disjunctions with and without head cycles, saturation.
Each program is grounded by gringo and solved by dorv-script with every
model-checker option; the answer sets must be clasp's (`clasp -n 0`), as sets."""
import dorvtest
import gen_nontight

# Options under which every program is solved.
OPTION_SETS = [
    (),
    ("--forward-partialchecks",),
    ("--backward-partialchecks",),
    ("--bump-activity-partialchecks",),
    ("--exchange-clauses",),
    ("--forward-partialchecks", "--bump-activity-partialchecks", "--exchange-clauses"),
    ("--minisat-policy",),
]

GRAPHS = {
    # A square with both diagonals one way.
    "square": "node(1..4). edge(1,2). edge(2,3). edge(3,4). edge(4,1). edge(1,3). edge(2,4).",
    # A graph with a vertex of out-degree 0: no Hamiltonian cycle.
    "dead_end": "node(1..4). edge(1,2). edge(2,3). edge(3,1). edge(3,4).",
    # Both directions everywhere on five vertices.
    "k5": "node(1..5). edge(X,Y) :- node(X), node(Y), X != Y.",
    "two_cycles": "node(1..6). edge(1,2). edge(2,3). edge(3,1). edge(4,5). edge(5,6). edge(6,4). edge(3,4). edge(6,1).",
}

HAMILTONIAN = """
{ in(X,Y) } :- edge(X,Y).
:- in(X,Y), in(X,Z), Y < Z.
:- in(X,Y), in(Z,Y), X < Z.
reached(Y) :- in(1,Y).
reached(Y) :- reached(X), in(X,Y).
:- node(X), not reached(X).
#show in/2.
"""

REACHABILITY = """
{ edge(X,Y) } :- node(X), node(Y), X != Y.
reach(1).
reach(Y) :- reach(X), edge(X,Y).
:- edge(X,Y), edge(Y,X).
node(1..3).
"""

CASES = [
    ("positive loop", "a :- b. b :- a."),
    ("loop with a way in", "{c}. a :- b. b :- a. a :- c."),
    ("loop that needs itself", "{c}. a :- b, c. b :- a. a :- not c."),
    ("two loops through each other", "{x;y}. a :- b. b :- a. b :- c. c :- b. c :- x. a :- y, not x."),
    ("loop with a negative way in", "a :- b. b :- a. a :- not c. c :- not a."),
    ("even loop through negation and support", "p :- not q. q :- not p. r :- s. s :- r. r :- p."),
    ("choice inside a loop", "{a} :- c. {c}. a :- b. b :- a."),
    ("choice rule whose body is on the loop", "{a} :- b. a :- d. b :- a. b :- c. {c;d}."),
    ("choice on every loop atom", "{a;b}. a :- b. b :- a. :- not a."),
    ("chain of loops", "{x}. a :- b. b :- a. c :- d. d :- c. c :- a. a :- x. e :- c, not x."),
    ("true atom needs the loop", "{x}. a :- b. b :- a. a :- x. :- not a."),
    ("no way into the loop", "{x}. a :- b. b :- a, x. :- not b."),
    ("reachability", REACHABILITY),
    ("disjunction with a head cycle", "a | b. a :- b. b :- a."),
    ("choice and a head cycle", "{a}. b | c :- a. b :- c. c :- b. a :- b."),
    ("disjunction without head cycles", "a | b. c :- a. c :- b."),
    ("disjunction, one head on a loop", "a | b :- c. {c}. a :- d. d :- a."),
    ("minimality of disjunction", "a | b | c. a :- b. b :- c."),
    ("disjunction under negation", "a | b :- not c. c | d :- not a. a :- d. d :- a."),
    ("saturation", """
        val(1..3).
        p(X) | q(X) :- val(X).
        w :- p(1), p(2).
        w :- q(1).
        w :- q(2), p(3).
        w :- q(2), q(3).
        p(X) :- w, val(X).
        q(X) :- w, val(X).
        :- not w.
    """),
    ("saturation, not valid", """
        val(1..2).
        p(X) | q(X) :- val(X).
        w :- p(1), p(2).
        p(X) :- w, val(X).
        q(X) :- w, val(X).
        :- not w.
    """),
    ("two components, one with a head cycle", "{x}. a | b :- x. a :- b. b :- a. c :- d. d :- c. c :- a."),
    ("head cycle fed by a loop", "{x}. a :- b. b :- a. a :- x. c | d :- a. c :- d. d :- c."),
    ("choice of a head-cycle atom with a body", "{x}. {a} :- x. b | c :- a. b :- c. c :- b. a :- b."),
    ("strategic companies", """
        company(c1;c2;c3;c4).
        product(p1,c1,c2). product(p2,c1,c3). product(p3,c3,c4). product(p4,c2,c4).
        controlled(c4,c1,c2). controlled(c2,c3,c3).
        strat(X) | strat(Y) :- product(_,X,Y).
        strat(W) :- controlled(W,X,Y), strat(X), strat(Y).
        #show strat/1.
    """),
]
# Ground programs in the numeric format (atoms 2 .. 9 named a2 .. a9).
TAIL = "0\n" + "".join(f"{a} a{a}\n" for a in range(2, 10)) + "0\nB+\n0\nB-\n1\n0\n1\n"
RAW_CASES = [
    # a2 is true, so a5's only support is its choice rule, yet a5 lies on a
    # cycle with a6 through the disjunctive rule it cannot use.
    ("aux member on a cycle through a rule that cannot support it",
     "8 3 4 2 5 1 0 6\n1 4 2 2 4 7\n1 4 1 0 5\n1 6 2 1 2 5\n3 1 5 0 0\n" + TAIL),
    # {a4, a2} is an answer set; clasp's equivalence preprocessing loses it.
    ("head-cycle-free disjunctions that clasp's preprocessing gets wrong",
     "1 6 1 0 9\n1 4 1 0 2\n1 4 1 1 3\n8 3 6 8 2 1 0 4\n8 2 9 6 2 2 2 7\n3 1 6 2 0 4 2\n3 1 7 0 0\n" + TAIL),
]

for name, graph in GRAPHS.items():
    CASES.append((f"hamiltonian cycle on {name}", graph + HAMILTONIAN))


def main():
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("non-tight and disjunctive programs")
    quick = dorvtest.quick()
    option_sets = [(), ("--backward-partialchecks",), ("--exchange-clauses",)] if quick else OPTION_SETS
    cases = [(name, dorvtest.ground(text)) for name, text in CASES] + RAW_CASES
    # Big enough for restarts and for clauses learned by the checker.
    cases.append(("2QBF in the saturation encoding", dorvtest.ground(gen_nontight.qbf_fixed(1, 10, 10, 110))))
    for name, ground in cases:
        expected = dorvtest.clasp_answer_sets(ground)
        for options in option_sets:
            models, incoherent, r = dorvtest.dorv_answer_sets(bin_dir, ground, args=("-n", "0", *options))
            diff = dorvtest.compare_with_clasp(models, incoherent, expected, ground)
            if r.returncode != 0 or r.stderr:
                diff = f"exit {r.returncode}, stderr {r.stderr!r}"
            results.check(diff is None, f"{name} {' '.join(options)}: {diff}")
    results.finish()


if __name__ == "__main__":
    main()
