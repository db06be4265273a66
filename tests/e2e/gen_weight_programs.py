#!/usr/bin/env python3
"""Random ground programs with cardinality and weight rules for the
differential tests; deterministic for a seed.

- `smodels_program(seed, recursive)` writes the numeric format directly:
  cardinality rules (type 2) and weight rules (type 5) among basic, choice
  and constraint rules, with negative literals, zero weights, bounds 0 and
  above the sum, repeated literals (also a and not a), heads that have other
  rules or head a second weight rule, and heads occurring in their own body.
- `asp_program(seed, recursive)` writes an ASP text with #count and #sum
  aggregates in bodies (lower and upper bounds) and choice rules with bounds,
  for gringo.

Without `recursive`, a positive body atom always has a smaller number (or
index) than the head of its rule, so the program is tight; with it, positive
cycles through weight rules appear.

Run as a script to print one program: gen_weight_programs.py smodels|asp SEED [rec]
"""
import random
import sys


def _atoms_below(rng, n_atoms, below, count):
    if below <= 2:
        return []
    return [rng.randint(2, below - 1) for _ in range(count)]


def _weight_body(rng, n_atoms, head, recursive):
    """(negative atoms, positive atoms) of a weight or cardinality rule."""
    size = rng.randint(1, 5)
    neg_count = rng.randint(0, size)
    neg = [rng.randint(2, n_atoms) for _ in range(neg_count)]
    limit = n_atoms + 1 if recursive else head
    pos = _atoms_below(rng, n_atoms, limit, size - neg_count)
    if rng.random() < 0.2 and neg + pos:  # a repeated literal
        lit = rng.choice(neg + pos)
        (neg if lit in neg else pos).append(lit)
    if rng.random() < 0.15 and pos:  # a and not a
        neg.append(rng.choice(pos))
    return neg, pos


def _basic_body(rng, n_atoms, below):
    neg = [rng.randint(2, n_atoms) for _ in range(rng.choice([0, 0, 1, 1, 2]))]
    pos = _atoms_below(rng, n_atoms, below, rng.choice([0, 1, 1, 2]))
    return neg, pos


def _body_text(neg, pos):
    return f"{len(neg) + len(pos)} {len(neg)}" + "".join(f" {a}" for a in neg + pos)


def smodels_program(seed, recursive=False):
    rng = random.Random(seed)
    n_atoms = rng.randint(4, 11)  # atoms 2 .. n_atoms
    lines = []
    weight_heads = []
    for _ in range(rng.randint(2, 2 * n_atoms)):
        r = rng.random()
        if r < 0.08:
            lines.append(f"1 {rng.randint(2, n_atoms)} 0 0")
        elif r < 0.28:
            h = rng.randint(2, n_atoms)
            neg, pos = _basic_body(rng, n_atoms, n_atoms + 1 if recursive else h)
            lines.append(f"1 {h} {_body_text(neg, pos)}")
        elif r < 0.38:
            neg, pos = _basic_body(rng, n_atoms, n_atoms + 1)
            if not neg and not pos:
                pos = [rng.randint(2, n_atoms)]
            lines.append(f"1 1 {_body_text(neg, pos)}")
        elif r < 0.55:
            heads = sorted(set(rng.randint(2, n_atoms) for _ in range(rng.randint(1, 3))))
            neg, pos = _basic_body(rng, n_atoms, min(heads))
            lines.append(f"3 {len(heads)}" + "".join(f" {h}" for h in heads) + f" {_body_text(neg, pos)}")
        else:
            if weight_heads and rng.random() < 0.25:
                h = rng.choice(weight_heads)  # a second weight rule for the head
            else:
                h = rng.randint(2, n_atoms)
            weight_heads.append(h)
            neg, pos = _weight_body(rng, n_atoms, h, recursive)
            if rng.random() < 0.1:
                neg.append(h)  # the head in its own body
            n = len(neg) + len(pos)
            if rng.random() < 0.5:
                bound = rng.choice([0, 1, 1, 2, 2, 3, n, n + 1])
                lines.append(f"2 {h} {n} {len(neg)} {bound}" + "".join(f" {a}" for a in neg + pos))
            else:
                weights = [rng.choice([0, 1, 1, 2, 3, 5]) for _ in range(n)]
                bound = rng.randint(0, sum(weights) + 2)
                lines.append(f"5 {h} {bound} {n} {len(neg)}" + "".join(f" {a}" for a in neg + pos) +
                             "".join(f" {w}" for w in weights))
    if rng.random() < 0.3:
        rng.shuffle(lines)
    out = lines + ["0"]
    for a in range(2, n_atoms + 1):
        if rng.random() < 0.85:
            out.append(f"{a} a{a}")
    out += ["0", "B+"]
    if rng.random() < 0.15:
        out.append(str(rng.randint(2, n_atoms)))
    out += ["0", "B-", "1"]
    if rng.random() < 0.15:
        out.append(str(rng.randint(2, n_atoms)))
    out.append("0")
    out.append("1")
    return "\n".join(out) + "\n"


def asp_program(seed, recursive=False):
    rng = random.Random(seed)
    n = rng.randint(3, 8)
    atom = lambda i: f"p{i}"
    rules = []

    def literal(below):
        if below > 0 and rng.random() < 0.6:
            return atom(rng.randrange(below))
        return "not " + atom(rng.randrange(n))

    def aggregate(below):
        elems = [literal(below) for _ in range(rng.randint(1, 4))]
        if rng.random() < 0.5:
            agg = "#count{" + "; ".join(f"{i}: {e}" for i, e in enumerate(elems)) + "}"
            top = len(elems)
        else:
            weights = [rng.randint(0, 3) for _ in elems]
            agg = "#sum{" + "; ".join(f"{w},{i}: {e}" for i, (w, e) in enumerate(zip(weights, elems))) + "}"
            top = sum(weights)
        r = rng.random()
        if r < 0.6:
            return f"{agg} >= {rng.randint(0, top + 1)}"
        if r < 0.8:
            return f"{agg} <= {rng.randint(0, top)}"
        low = rng.randint(0, top)
        return f"{low} <= {agg} <= {rng.randint(low, top + 1)}"

    for _ in range(rng.randint(2, 2 * n + 2)):
        r = rng.random()
        if r < 0.08:
            rules.append(f"{atom(rng.randrange(n))}.")
        elif r < 0.5:
            h = rng.randrange(n)
            below = n if recursive else h
            body = [aggregate(below)]
            if rng.random() < 0.4:
                body.append(literal(below))
            rules.append(f"{atom(h)} :- {', '.join(body)}.")
        elif r < 0.62:
            rules.append(f":- {aggregate(n)}.")
        else:
            hs = sorted(set(rng.randrange(n) for _ in range(rng.randint(1, 4))))
            low = rng.randint(0, len(hs))
            bounds = rng.choice(["", f"{low} ", ""])
            upper = rng.choice(["", f" {rng.randint(low, len(hs))}"])
            body = ""
            if rng.random() < 0.4:
                body = " :- " + literal(hs[0] if not recursive else n)
            rules.append(bounds + "{" + "; ".join(atom(h) for h in hs) + "}" + upper + body + ".")
    shown = [atom(i) for i in range(n) if rng.random() < 0.85]
    rules.append("#show.")
    rules += [f"#show {a}/0." for a in shown]
    return "\n".join(rules) + "\n"


if __name__ == "__main__":
    kind, seed = sys.argv[1], int(sys.argv[2])
    rec = len(sys.argv) > 3
    sys.stdout.write(smodels_program(seed, rec) if kind == "smodels" else asp_program(seed, rec))
