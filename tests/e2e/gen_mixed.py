#!/usr/bin/env python3
"""Random ASP programs that combine the features in one text: choice rules
with bounds, #count and #sum bodies (negative literals, repeated elements,
negative weights), disjunctive heads (repeated head atoms, head atoms also
in the body), positive recursion through normal rules, disjunctions and
aggregates, constraints, a few non-ground rules over a small domain,
#minimize with 1 to 3 priority levels and negative weights, and #show of
some atoms only.

program(seed, scale) returns (rules, minimize, show): lists of lines; the text of
the program is "\\n".join(rules + minimize + show).  The #minimize
conditions are single literals of atoms that stay shown."""
import random
import sys


def program(seed, scale=1):
    rng = random.Random(seed)
    n = rng.randint(3, 4 + 4 * scale)
    atoms = ["a%d" % i for i in range(n)]
    k = rng.randint(0, 3)  # size of the domain of the non-ground part
    rules = []

    def atom():
        return rng.choice(atoms)

    def literal(neg=0.3):
        return ("not " if rng.random() < neg else "") + atom()

    def aggregate():
        count = rng.randint(1, 4)
        elems = [literal(0.35) for _ in range(count)]
        if rng.random() < 0.25 and elems:  # the same literal under two tuples
            elems.append(elems[0])
        if rng.random() < 0.5:
            # #count; a repeated tuple counts once
            tuples = [str(rng.randint(0, len(elems))) for _ in elems]
            agg = "#count{" + "; ".join("%s: %s" % (t, e) for t, e in zip(tuples, elems)) + "}"
            top = len(elems)
            low_end = 0
        else:
            weights = [rng.randint(-2, 3) for _ in elems]
            agg = "#sum{" + "; ".join("%d,%d: %s" % (w, i, e) for i, (w, e) in enumerate(zip(weights, elems))) + "}"
            top = sum(w for w in weights if w > 0)
            low_end = sum(w for w in weights if w < 0)
        r = rng.random()
        if r < 0.5:
            return "%s >= %d" % (agg, rng.randint(low_end, top + 1))
        if r < 0.7:
            return "%s <= %d" % (agg, rng.randint(low_end, top))
        if r < 0.8:
            return "%s = %d" % (agg, rng.randint(low_end, top))
        low = rng.randint(low_end, top)
        return "%d <= %s <= %d" % (low, agg, rng.randint(low, top + 1))

    def body(size=None):
        size = rng.randint(0, 3) if size is None else size
        out = []
        for _ in range(size):
            out.append(aggregate() if rng.random() < 0.3 else literal())
        return out

    def rule(head, b):
        return "%s :- %s." % (head, ", ".join(b)) if b else "%s." % head

    for _ in range(rng.randint(3, 2 * n + 3)):
        r = rng.random()
        if r < 0.05:
            rules.append("%s." % atom())
        elif r < 0.25:  # choice with bounds
            hs = rng.sample(atoms, rng.randint(1, min(4, n)))
            low = rng.randint(0, len(hs))
            lb = "%d " % low if rng.random() < 0.5 else ""
            ub = " %d" % rng.randint(low, len(hs)) if rng.random() < 0.4 else ""
            rules.append(rule(lb + "{" + "; ".join(hs) + "}" + ub, body(rng.randint(0, 1))))
        elif r < 0.5:  # normal rule, recursion allowed
            rules.append(rule(atom(), body(rng.randint(1, 3))))
        elif r < 0.6:  # recursion through an aggregate
            rules.append(rule(atom(), [aggregate()] + body(rng.randint(0, 1))))
        elif r < 0.8:  # disjunction, maybe a repeated head atom or a head atom in the body
            hs = [atom() for _ in range(rng.randint(2, 3))]
            b = body(rng.randint(0, 2))
            if rng.random() < 0.25:
                b.append(hs[0])
            rules.append(rule(" | ".join(hs), b))
        else:
            rules.append(rule("", body(rng.randint(1, 3))).replace(" :- ", ":- ", 1))
    if k:
        rules.append("d(1..%d)." % k)
        rules.append("{ p(X) : d(X) }.")
        src = atom()
        rules.append("q(X) :- p(X), not %s." % src if rng.random() < 0.5 else "q(X) | r(X) :- d(X), %s." % src)
        rules.append("q(Y) :- q(X), d(Y), Y = X + 1.")
        rules.append("%s :- %d #count{ X : q(X) }." % (atom(), rng.randint(1, k)))
        if rng.random() < 0.5:
            rules.append(":- q(X), p(X), %s." % literal())
    hidden = set(rng.sample(atoms, rng.randint(0, n // 2))) if rng.random() < 0.5 else set()
    shown = [a for a in atoms if a not in hidden]
    show = []
    if hidden:
        show.append("#show.")
        show += ["#show %s/0." % a for a in shown]
        if k:
            show.append("#show q/1.")
            show.append("#show p/1.")
    minimize = []
    if rng.random() < 0.6 and shown:
        levels = rng.sample(range(1, 5), rng.randint(1, 3))
        for i in range(rng.randint(1, 5)):
            w = rng.randint(-3, 4)
            lvl = rng.choice(levels)
            lit = ("not " if rng.random() < 0.3 else "") + rng.choice(shown)
            # a repeated tuple ("%d@%d,t") counts once, distinct tuples twice
            minimize.append("#minimize{ %d@%d,t%d : %s }." % (w, lvl, rng.randint(0, 2), lit))
    return rules, minimize, show


def text(seed, with_minimize=True, scale=1):
    rules, minimize, show = program(seed, scale)
    return "\n".join(rules + (minimize if with_minimize else []) + show) + "\n"


if __name__ == "__main__":
    sys.stdout.write(text(int(sys.argv[1])))
