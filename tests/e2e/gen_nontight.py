#!/usr/bin/env python3
"""Random non-tight and disjunctive ground programs for the differential tests
of the stable-model checks.

`smodels_program(seed)` writes the numeric ground format directly.  Positive
bodies may use any atom, so positive loops (and, with disjunctive heads, head
cycles) are frequent; every program also gets a few explicit loops.  Some
atoms stay unnamed (hidden).  Deterministic for a seed.

`qbf_program(seed)` writes an ASP text (for gringo) of a random 2QBF
formula "exists X forall Y: some term of a DNF holds" in the usual
saturation encoding: a disjunctive program whose universal part is one big
head cycle, so the model checker has real work to do.

clasp 3.3.5, the reference, gets a few of the raw ground programs wrong (its
equivalence preprocessing, and disjunctive rules with a head atom in their own
negative body); the seeds that the tests use are free of them.

`hcf_program(seed)` writes a larger head-cycle-free disjunctive program
(25 to 60 atoms) in the numeric format.

Run as a script to print one program: gen_nontight.py SEED [qbf|hcf]
"""
import random
import sys


def _rule(kind, heads, neg, pos):
    body = f"{len(neg) + len(pos)} {len(neg)}" + "".join(f" {a}" for a in neg + pos)
    if kind == 1:
        return f"1 {heads[0]} {body}"
    return f"{kind} {len(heads)}" + "".join(f" {h}" for h in heads) + f" {body}"


def _atoms(rng, n_atoms, k, exclude=()):
    pool = [a for a in range(2, n_atoms + 1) if a not in exclude]
    return rng.sample(pool, min(k, len(pool)))


def smodels_program(seed):
    rng = random.Random(seed)
    n_atoms = rng.randint(3, 9)
    disjunctive = rng.random() < 0.6
    lines = []

    def body(exclude):
        neg = _atoms(rng, n_atoms, rng.choice([0, 0, 1, 1, 2]))
        pos = _atoms(rng, n_atoms, rng.choice([0, 1, 1, 2, 2]), exclude)
        return neg, pos

    # A few free atoms, so that most programs have several answer sets.
    for a in _atoms(rng, n_atoms, rng.randint(1, 3)):
        lines.append(_rule(3, [a], [], []))

    # Explicit loops: a chain a1 <- a2 <- ... <- ak <- a1, each rule with an
    # optional extra body literal, plus a way into the loop from outside.
    for _ in range(rng.randint(1, 3)):
        loop = _atoms(rng, n_atoms, rng.randint(2, 3))
        if len(loop) < 2:
            continue
        for i, h in enumerate(loop):
            neg, pos = [], [loop[(i + 1) % len(loop)]]
            if rng.random() < 0.3:
                neg.append(rng.randint(2, n_atoms))
            lines.append(_rule(1, [h], neg, pos))
        if rng.random() < 0.85:
            h = rng.choice(loop)
            neg, pos = body([h])
            if rng.random() < 0.7:
                lines.append(_rule(3, [h], neg, pos))
            else:
                lines.append(_rule(1, [h], neg, pos))

    for _ in range(rng.randint(1, 2 * n_atoms)):
        r = rng.random()
        if r < 0.06:  # fact
            lines.append(f"1 {rng.randint(2, n_atoms)} 0 0")
        elif r < 0.34:  # basic rule
            h = rng.randint(2, n_atoms)
            neg, pos = body([h])
            lines.append(_rule(1, [h], neg, pos))
        elif r < 0.60:  # choice rule
            heads = _atoms(rng, n_atoms, rng.randint(1, 3))
            neg, pos = body(heads)
            lines.append(_rule(3, heads, neg, pos))
        elif r < 0.80 and disjunctive:  # disjunctive rule
            heads = _atoms(rng, n_atoms, rng.randint(2, 3))
            neg, pos = body(heads)
            lines.append(_rule(8, heads, neg, pos))
        elif r < 0.85:  # constraint
            neg, pos = body([])
            while len(neg) + len(pos) < 2:
                pos.append(rng.randint(2, n_atoms))
            lines.append(_rule(1, [1], neg, pos))
        else:  # disjunctive head cycle: h1 | h2 <- B, h1 <- h2, h2 <- h1
            heads = _atoms(rng, n_atoms, 2)
            if len(heads) < 2 or not disjunctive:
                continue
            neg, pos = body(heads)
            lines.append(_rule(8, heads, neg, pos))
            lines.append(_rule(1, [heads[0]], [], [heads[1]]))
            if rng.random() < 0.7:
                lines.append(_rule(1, [heads[1]], [], [heads[0]]))
    rng.shuffle(lines)

    out = lines + ["0"]
    for a in range(2, n_atoms + 1):
        if rng.random() < 0.9:
            out.append(f"{a} a{a}")
    out += ["0", "B+", "0", "B-", "1", "0", "1", ""]
    return "\n".join(out)


def hcf_program(seed, hidden=False):
    """A head-cycle-free disjunctive program of 25 to 60 atoms in the numeric
    format: disjunctions of 2 or 3 heads, normal rules, constraints and facts,
    bodies of up to 3 literals.  Every atom has a layer; a positive body atom
    lies in a layer no higher than the lowest of its rule's heads, and the
    heads of a disjunction lie in different layers, so positive loops stay
    within a layer and never pass through two heads of one rule.  Facts and
    constraints "not a" make some heads true while reading, which leaves
    their other heads unsupported there.  A head atom never occurs in its own
    rule's negative body (clasp 3.3.5 gets a few such programs wrong).  Every
    atom is named, unless `hidden` leaves about one in six unnamed."""
    rng = random.Random(seed)
    n_atoms = rng.randint(25, 60)
    atoms = list(range(2, n_atoms + 2))
    n_layers = rng.randint(2, max(2, n_atoms // 6))
    layer = {a: rng.randrange(n_layers) for a in atoms}
    lines, disjunctive_heads = [], []

    def body(heads):
        size = rng.choice([0, 1, 1, 2, 2, 3, 3])
        top = min(layer[h] for h in heads) if heads else n_layers
        below = [a for a in atoms if layer[a] <= top and a not in heads]
        neg, pos = [], []
        for _ in range(size):
            if below and rng.random() < 0.55:
                pos.append(rng.choice(below))
            else:
                neg.append(rng.choice([a for a in atoms if a not in heads]))
        return sorted(set(neg)), sorted(set(pos))

    for _ in range(rng.randint(n_atoms // 2, 3 * n_atoms // 2)):
        r = rng.random()
        if r < 0.05:  # fact
            lines.append(_rule(1, [rng.choice(atoms)], [], []))
        elif r < 0.60:  # disjunction of heads in different layers
            k = min(rng.choice([2, 2, 3]), n_layers)
            heads = [rng.choice([a for a in atoms if layer[a] == l])
                     for l in rng.sample(sorted(set(layer.values())), k)]
            neg, pos = body(heads)
            lines.append(_rule(8, heads, neg, pos))
            disjunctive_heads.extend(heads)
        elif r < 0.93:  # normal rule
            h = rng.choice(atoms)
            neg, pos = body([h])
            lines.append(_rule(1, [h], neg, pos))
        else:  # constraint of 2 or 3 literals
            neg, pos = [], []
            for a in rng.sample(atoms, rng.randint(2, 3)):
                (neg if rng.random() < 0.4 else pos).append(a)
            lines.append(_rule(1, [1], neg, pos))
    # Some heads of disjunctions are facts or must be true ("not a" as a
    # constraint).
    for _ in range(rng.randint(0, 5)):
        if disjunctive_heads:
            h = rng.choice(disjunctive_heads)
            lines.append(_rule(1, [h], [], []) if rng.random() < 0.6 else _rule(1, [1], [h], []))
    rng.shuffle(lines)
    names = [a for a in atoms if not hidden or rng.random() < 0.85]
    out = lines + ["0"] + [f"{a} a{a - 2}" for a in names]
    out += ["0", "B+", "0", "B-", "1", "0", "1", ""]
    return "\n".join(out)


def qbf_program(seed):
    rng = random.Random(seed)
    nx, ny = rng.randint(2, 5), rng.randint(3, 7)
    lines = [f"xv(1..{nx}).", f"yv(1..{ny}).", "{ x(I) } :- xv(I).",
             "t(J) | f(J) :- yv(J).", "t(J) :- w, yv(J).", "f(J) :- w, yv(J).", ":- not w."]
    for _ in range(rng.randint(ny, 3 * ny)):
        body = []
        for j in rng.sample(range(1, ny + 1), rng.randint(1, min(3, ny))):
            body.append(f"{rng.choice('tf')}({j})")
        for i in rng.sample(range(1, nx + 1), rng.randint(0, min(2, nx))):
            body.append(f"{rng.choice(['', 'not '])}x({i})")
        lines.append("w :- " + ", ".join(body) + ".")
    lines.append("#show x/1.")
    return "\n".join(lines) + "\n"


def qbf_fixed(seed, nx, ny, terms):
    """A 2QBF saturation program of the given size: every term has three
    literals over Y and two over X."""
    rng = random.Random(seed)
    lines = [f"xv(1..{nx}).", f"yv(1..{ny}).", "{ x(I) } :- xv(I).",
             "t(J) | f(J) :- yv(J).", "t(J) :- w, yv(J).", "f(J) :- w, yv(J).", ":- not w."]
    for _ in range(terms):
        body = [f"{rng.choice('tf')}({j})" for j in rng.sample(range(1, ny + 1), 3)]
        body += [f"{rng.choice(['', 'not '])}x({i})" for i in rng.sample(range(1, nx + 1), 2)]
        lines.append("w :- " + ", ".join(body) + ".")
    lines.append("#show x/1.")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    seed = int(sys.argv[1])
    kind = sys.argv[2] if len(sys.argv) > 2 else ""
    sys.stdout.write({"qbf": qbf_program, "hcf": hcf_program}.get(kind, smodels_program)(seed))
