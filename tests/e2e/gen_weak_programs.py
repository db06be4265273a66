"""Random ground-program sources with #minimize statements over 1 to 3
priority levels, and the cost of an answer set under them (used by the
optimization tests)."""


def random_program(rng, tight=True, levels=(1, 3)):
    """A program with choices, rules, constraints and levels[0] to levels[1]
    priority levels; unless tight, rules may build positive loops. Returns
    (text, list of (priority, weight, atom, positive))."""
    n = rng.randint(3, 8)
    atoms = ["a%d" % i for i in range(1, n + 1)]
    free = rng.randint(2, n)
    lines = ["{ %s }." % "; ".join(atoms[:free])]
    for i in range(free, n):  # derived atoms, from atoms before them only
        for _ in range(rng.randint(1, 2)):
            body = ["a%d" % rng.randint(1, i if tight else n)] if rng.random() < 0.8 else []
            body += ["not a%d" % rng.randint(1, n) for _ in range(rng.randint(0, 1))]
            lines.append("%s :- %s." % (atoms[i], ", ".join(body)) if body else "%s." % atoms[i])
    for _ in range(rng.randint(0, n // 2 + 1)):
        a, b = rng.sample(atoms, 2)
        lines.append(":- %s%s, %s%s." % ("" if rng.random() < 0.5 else "not ", a,
                                         "" if rng.random() < 0.5 else "not ", b))
    if rng.random() < 0.3:
        chosen = rng.sample(atoms, rng.randint(2, n))
        lines.append(":- %d { %s }." % (rng.randint(1, len(chosen)), "; ".join(chosen)))
    if rng.random() < 0.3:
        chosen = rng.sample(atoms[:free], rng.randint(1, free))
        lines.append("w :- %d #sum { %s }." % (rng.randint(1, 6), "; ".join(
            "%d,%s : %s" % (rng.randint(1, 4), a, a) for a in chosen)))
        lines.append(":- not w." if rng.random() < 0.5 else ":- w, %s." % rng.choice(atoms))
    priorities = sorted(rng.sample(range(1, 6), rng.randint(*levels)))
    weighted = rng.random() < 0.6
    elements = []
    for p in priorities:
        # The first element is a choice atom, so that no level vanishes.
        chosen = [(atoms[rng.randrange(free)], True)]
        chosen += [(rng.choice(atoms), rng.random() < 0.6) for _ in range(rng.randint(0, n))]
        for k, (atom, positive) in enumerate(chosen):
            w = rng.randint(1, 6) if weighted else 1
            elements.append((p, w, atom, positive))
            lines.append("#minimize { %d@%d,%d : %s%s }." % (w, p, k, "" if positive else "not ", atom))
    return "\n".join(lines) + "\n", elements


def program_cost(answer_set, elements):
    levels = sorted({p for p, _, _, _ in elements}, reverse=True)
    return [sum(w for q, w, a, pos in elements if q == p and (a in answer_set) == pos) for p in levels]
