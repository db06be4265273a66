#!/usr/bin/env python3
"""Writes the optimization benchmark instances into instances/ (fixed seeds):
random weighted MaxSAT formulas (WCNF) and random graphs for cover.lp."""
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "instances")


def wcnf(seed, n, hard, soft, max_weight):
    rng = random.Random(seed)
    top = max_weight * soft + 1
    lines = []
    for _ in range(hard):
        c = rng.sample(range(1, n + 1), 3)
        lines.append("%d %s 0" % (top, " ".join(str(v if rng.random() < 0.5 else -v) for v in c)))
    for _ in range(soft):
        k = rng.choice((1, 1, 2))
        c = rng.sample(range(1, n + 1), k)
        w = rng.randint(1, max_weight)
        lines.append("%d %s 0" % (w, " ".join(str(v if rng.random() < 0.5 else -v) for v in c)))
    return "p wcnf %d %d %d\n%s\n" % (n, len(lines), top, "\n".join(lines))


def graph(seed, nodes, edges, max_cost):
    rng = random.Random(seed)
    facts = ["node(%d)." % i for i in range(1, nodes + 1)]
    facts += ["cost(%d,%d)." % (i, rng.randint(1, max_cost)) for i in range(1, nodes + 1)]
    seen = set()
    while len(seen) < edges:
        a, b = sorted(rng.sample(range(1, nodes + 1), 2))
        seen.add((a, b))
    facts += ["edge(%d,%d)." % e for e in sorted(seen)]
    return "\n".join(facts) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    sets = [
        ("wcnf-u", 1, [(60, 150, 100), (90, 220, 150), (120, 300, 200)]),
        ("wcnf-w", 20, [(60, 150, 100), (90, 220, 150), (120, 300, 200)]),
    ]
    for name, w, sizes in sets:
        for i, (n, h, s) in enumerate(sizes):
            with open(os.path.join(OUT, "%s-%d.wcnf" % (name, i)), "w") as f:
                f.write(wcnf(1000 + 17 * i + w, n, h, s, w))
    for i, (nodes, edges) in enumerate([(30, 70), (60, 140), (100, 240), (150, 360)]):
        with open(os.path.join(OUT, "cover-%d.lp" % i), "w") as f:
            f.write(graph(500 + i, nodes, edges, 9))


if __name__ == "__main__":
    main()
