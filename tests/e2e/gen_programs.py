#!/usr/bin/env python3
"""Random tight ground programs for the differential tests.

Two generators, both deterministic for a seed:

- `smodels_program(seed)` writes the numeric format directly (as gringo would
  write it, atom 1 being the false atom listed in B-), so the reader meets
  what gringo itself never writes: repeated literals and rules, facts after
  the rules that use them, contradictory bodies, hidden atoms, true and false
  atom lists, the external-atom tail.
- `asp_program(seed)` writes a non-ground-free ASP text for gringo.

- `cautious_program(seed, loops)` writes an ASP text whose answer sets share
  atoms that only a search can prove: free choices cut down by random
  constraints (a CNF over the chosen atoms near its threshold), with atoms
  derived from them by several rules and some atoms hidden.

The first two keep every program tight: a positive body atom always has a smaller
number (or index) than every head atom of its rule.

Run as a script to print one program: gen_programs.py smodels|asp|cautious SEED [loops]
"""
import random
import sys


def _body(rng, n_atoms, below, allow_repeats=True):
    """Negative and positive body atoms; positive ones stay below `below`."""
    neg = [rng.randint(2, n_atoms) for _ in range(rng.choice([0, 0, 1, 1, 2, 3]))]
    pos = []
    if below > 2:
        pos = [rng.randint(2, below - 1) for _ in range(rng.choice([0, 0, 1, 1, 2, 3]))]
    if allow_repeats and rng.random() < 0.15 and neg:
        neg.append(rng.choice(neg))
    if allow_repeats and rng.random() < 0.15 and pos:
        pos.append(rng.choice(pos))
    return neg, pos


def _rule_line(kind, heads, neg, pos):
    body = f"{len(neg) + len(pos)} {len(neg)}" + "".join(f" {a}" for a in neg + pos)
    if kind == 1:
        return f"1 {heads[0]} {body}"
    return f"{kind} {len(heads)}" + "".join(f" {h}" for h in heads) + f" {body}"


def smodels_program(seed):
    rng = random.Random(seed)
    n_atoms = rng.randint(3, 12)  # atoms 2 .. n_atoms
    lines = []
    for _ in range(rng.randint(1, 3 * n_atoms)):
        r = rng.random()
        if r < 0.12:  # fact
            lines.append(f"1 {rng.randint(2, n_atoms)} 0 0")
        elif r < 0.45:  # basic rule
            h = rng.randint(2, n_atoms)
            neg, pos = _body(rng, n_atoms, h)
            lines.append(_rule_line(1, [h], neg, pos))
        elif r < 0.60:  # constraint: any atoms in the body
            neg, pos = _body(rng, n_atoms, n_atoms + 1)
            if not neg and not pos:
                neg = [rng.randint(2, n_atoms)]
            lines.append(_rule_line(1, [1], neg, pos))
        elif r < 0.82:  # choice rule
            heads = sorted(set(rng.randint(2, n_atoms) for _ in range(rng.randint(1, 3))))
            if rng.random() < 0.1:
                heads.append(heads[0])
            neg, pos = _body(rng, n_atoms, min(heads))
            lines.append(_rule_line(3, heads, neg, pos))
        else:  # disjunctive rule
            heads = sorted(set(rng.randint(2, n_atoms) for _ in range(rng.randint(2, 3))))
            neg, pos = _body(rng, n_atoms, min(heads))
            if rng.random() < 0.1:
                heads.append(1)  # the false atom as a head drops out
            lines.append(_rule_line(8, heads, neg, pos))
        if rng.random() < 0.08:  # a repeated rule
            lines.append(rng.choice(lines))
    if rng.random() < 0.2:
        rng.shuffle(lines)  # keeps tightness: the order of rules is free
    out = lines + ["0"]
    for a in range(2, n_atoms + 1):
        if rng.random() < 0.85:
            out.append(f"{a} a{a}")
    out.append("0")
    out.append("B+")
    if rng.random() < 0.15:
        out.append(str(rng.randint(2, n_atoms)))
    out.append("0")
    out.append("B-")
    out.append("1")
    if rng.random() < 0.15:
        out.append(str(rng.randint(2, n_atoms)))
    out.append("0")
    # External atoms become free choices; clasp drops the external status of
    # an atom that heads a rule, so only atoms without rules are listed.
    heads = set()
    for line in lines:
        nums = [int(x) for x in line.split()]
        heads.update(nums[2:2 + nums[1]] if nums[0] in (3, 8) else [nums[1]])
    free = [a for a in range(2, n_atoms + 1) if a not in heads]
    if free and rng.random() < 0.2:
        out.append("E")
        out += [str(a) for a in sorted(rng.sample(free, rng.randint(1, min(2, len(free)))))]
        out.append("0")
    out.append("1")
    return "\n".join(out) + "\n"


def asp_program(seed):
    rng = random.Random(seed)
    n = rng.randint(3, 9)
    atom = lambda i: f"p{i}"
    rules = []

    def body(below):
        parts = []
        for _ in range(rng.choice([0, 1, 1, 2, 3])):
            if below > 0 and rng.random() < 0.5:
                parts.append(atom(rng.randrange(below)))
            else:
                parts.append("not " + atom(rng.randrange(n)))
        return parts

    for _ in range(rng.randint(2, 2 * n + 2)):
        r = rng.random()
        if r < 0.1:
            rules.append(f"{atom(rng.randrange(n))}.")
            continue
        if r < 0.45:
            h = rng.randrange(n)
            heads, low = atom(h), h
        elif r < 0.6:
            heads, low = "", n
        elif r < 0.85:
            hs = sorted(set(rng.randrange(n) for _ in range(rng.randint(1, 3))))
            heads, low = "{" + ";".join(atom(h) for h in hs) + "}", hs[0]
        else:
            hs = sorted(set(rng.randrange(n) for _ in range(rng.randint(2, 3))))
            heads, low = "|".join(atom(h) for h in hs), hs[0]
        b = body(low)
        if not heads and not b:
            b = ["not " + atom(rng.randrange(n))]
        rules.append(heads + (" :- " + ", ".join(b) if b else "") + ".")
    shown = [atom(i) for i in range(n) if rng.random() < 0.8]
    rules.append(f"#show.")
    rules += [f"#show {a}/0." for a in shown]
    return "\n".join(rules) + "\n"


def cautious_program(seed, loops=False):
    """Choices p0.. under random constraints, atoms d0.. derived from them.
    A derived atom's positive body uses earlier derived atoms only, unless
    `loops` is set, which also lets it use later ones (positive loops)."""
    rng = random.Random(seed)
    n, k = rng.randint(3, 9), rng.randint(2, 7)
    rules = ["{" + ";".join(f"p{i}" for i in range(n)) + "}."]

    def lit(name):
        return name if rng.random() < 0.5 else "not " + name

    for _ in range(int(n * rng.uniform(1.0, 3.0))):
        width = rng.choice([1, 2, 2, 3, 3, 3])
        if width == 1 and rng.random() < 0.7:
            width = 2
        rules.append(":- " + ", ".join(lit(f"p{i}") for i in rng.sample(range(n), min(width, n))) + ".")
    for j in range(k):
        for _ in range(rng.randint(1, 4)):
            body = [lit(f"p{i}") for i in rng.sample(range(n), rng.randint(1, min(2, n)))]
            others = [d for d in range(k) if d != j and (loops or d < j)]
            if others and rng.random() < 0.4:
                body.append(f"d{rng.choice(others)}")
            if rng.random() < 0.15:
                body.append(f"not d{rng.randrange(k)}")
            rules.append(f"d{j} :- " + ", ".join(body) + ".")
    shown = [f"p{i}" for i in range(n) if rng.random() < 0.7] + [f"d{j}" for j in range(k) if rng.random() < 0.8]
    rules.append("#show.")
    rules += [f"#show {a}/0." for a in shown]
    return "\n".join(rules) + "\n"


if __name__ == "__main__":
    kind, seed = sys.argv[1], int(sys.argv[2])
    if kind == "cautious":
        sys.stdout.write(cautious_program(seed, len(sys.argv) > 3))
    else:
        sys.stdout.write(smodels_program(seed) if kind == "smodels" else asp_program(seed))
