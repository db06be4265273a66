#!/usr/bin/env python3
"""Writes the seed corpora of the reader fuzz targets: ground programs
(gringo -o smodels) of the test and example programs, and small DIMACS
CNF/WCNF files.  Only files under 8 KB are kept.

Usage: bench/fuzz/make_corpus.py   (rewrites bench/fuzz/corpus/{ground,dimacs})
"""
import glob
import hashlib
import os
import random
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MAX_SIZE = 8192

# Programs that reach the parts a test directory may lack: weak
# constraints on several levels, weight rules, disjunctive cycles, queries.
EXTRA_PROGRAMS = [
    "{a;b;c}. :~ a. [2@1] :~ b. [1@2] :~ c, a. [3@1]",
    "a | b. b | c. a :- b. b :- a. c :- not a.",
    "p(1..4). 2 {q(X) : p(X)} 3. :- q(1), q(2). #minimize {X@1,X : q(X)}.",
    "a :- b. b :- a. a | c. b :- not c. #show a/0. #show c/0.",
    "x(1..3). {y(X) : x(X)}. s :- 3 #sum {X : y(X)} 5. :- not s.",
    "{a(1..5)}. :- #count{X : a(X)} > 2. #maximize {X : a(X)}.",
    "a | b | c. a :- c. c :- a. b :- c, not d. d :- not b.",
    "n(1..6). e(X,X+1) :- n(X), n(X+1). {r(X)} :- n(X). r(Y) :- r(X), e(X,Y). :- r(1), not r(6).",
]


def write(folder, data):
    if len(data) >= MAX_SIZE or not data:
        return
    name = hashlib.sha1(data).hexdigest()[:16]
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def ground(text):
    r = subprocess.run(["gringo", "-o", "smodels"], input=text.encode(), capture_output=True)
    return r.stdout if r.returncode in (0, 10, 20, 30) else b""


def random_cnf(rng, n, m, weighted):
    top = rng.randint(m + 1, 4 * m + 10)
    lines = ["p wcnf %d %d %d" % (n, m, top) if weighted else "p cnf %d %d" % (n, m)]
    if rng.random() < 0.3:
        lines.insert(0, "c a comment")
    for _ in range(m):
        k = rng.randint(1, min(4, n))
        lits = [v if rng.random() < 0.5 else -v for v in rng.sample(range(1, n + 1), k)]
        clause = " ".join(map(str, lits)) + " 0"
        if weighted:
            clause = "%d %s" % (top if rng.random() < 0.5 else rng.randint(1, 9), clause)
        lines.append(clause)
    return ("\n".join(lines) + "\n").encode()


def main():
    ground_dir = os.path.join(HERE, "corpus", "ground")
    dimacs_dir = os.path.join(HERE, "corpus", "dimacs")
    for folder in (ground_dir, dimacs_dir):
        os.makedirs(folder, exist_ok=True)
        for old in glob.glob(os.path.join(folder, "*")):
            os.remove(old)
    sources = sorted(glob.glob(os.path.join(ROOT, "tests/e2e/asp/*")) +
                     glob.glob(os.path.join(ROOT, "tests/e2e/weight/*")) +
                     glob.glob(os.path.join(ROOT, "examples/*.lp")) +
                     glob.glob(os.path.join(ROOT, "bench/opt/*.lp")))
    for path in sources:
        with open(path, "rb") as f:
            text = f.read()
        write(ground_dir, text if path.endswith(".sm") else ground(text.decode()))
    for program in EXTRA_PROGRAMS:
        write(ground_dir, ground(program))
    # (The WCNF instances of bench/opt are too hard for a bounded run.)
    for path in sorted(glob.glob(os.path.join(ROOT, "examples/*.cnf"))):
        with open(path, "rb") as f:
            write(dimacs_dir, f.read())
    rng = random.Random(13)
    for i in range(24):
        n = rng.randint(1, 12)
        write(dimacs_dir, random_cnf(rng, n, rng.randint(0, 3 * n), i % 2 == 1))


if __name__ == "__main__":
    main()
