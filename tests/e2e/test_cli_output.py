#!/usr/bin/env python3
"""The six output forms on ground programs (grounded with gringo), their exit
codes, the model limit and the verdict rules of the facade."""
import re
import subprocess
import sys

import dorvtest

failures = dorvtest.Failures()
check = failures.check
BANNER = "DORV 2.0 [script: PYTHON]\n"




def ground(text):
    return subprocess.run(["gringo", "-o", "smodels"], input=text.encode(), stdout=subprocess.PIPE,
                          check=True, timeout=60).stdout.decode()



def run(binary, args, stdin=""):
    return dorvtest.run([binary] + args, stdin)


def atoms_of_default(line):
    assert line.startswith("{") and line.endswith("}"), line
    inner = line[1:-1]
    return frozenset(inner.split(", ")) if inner else frozenset()


def atoms_of_competition(line):
    assert line == "" or line.endswith(". "), line
    return frozenset(a for a in line.split(". ") if a)


# One answer set {a, b}; the atom h is true but hidden (not shown).
ONE = "a. b :- a. h :- b. c :- not a.\n#show a/0. #show b/0. #show c/0.\n"
# Answer sets {p}, {q}; r is hidden.
TWO = "p :- not q. q :- not p. r :- p.\n#show p/0. #show q/0.\n"
NONE = "a :- not a.\n"
HIDDEN = "x. y :- x.\n#show.\n"


def main():
    binary = dorvtest.binary(dorvtest.parse_args().bin_dir)
    one, two, none, hidden = ground(ONE), ground(TWO), ground(NONE), ground(HIDDEN)

    # (name, args, program, exit code, check of stdout)
    def default_form(models, verdict=None, banner=True):
        def test(out):
            lines = out.split("\n")
            head = [BANNER.rstrip("\n"), ""] if banner else []
            if lines[:len(head)] != head or lines[-1] != "":
                return False
            body = lines[len(head):-1]
            if verdict:
                return body == [verdict]
            return sorted(map(atoms_of_default, body), key=sorted) == sorted(models, key=sorted)
        return test

    def competition_form(header, models, verdict=None):
        def test(out):
            lines = out.split("\n")
            if lines[-1] != "":
                return False
            body = lines[:-1]
            if verdict:
                return body == [verdict]
            if len(body) != 2 * len(models) or any(body[i] != header for i in range(0, len(body), 2)):
                return False
            found = [atoms_of_competition(body[i]) for i in range(1, len(body), 2)]
            return sorted(found, key=sorted) == sorted(models, key=sorted)
        return test

    ab, p, q = frozenset("ab"), frozenset("p"), frozenset("q")
    cases = [
        ("default", [], one, 0, default_form([ab])),
        ("default, all", ["-n", "0"], two, 0, default_form([p, q])),
        ("default, incoherent", [], none, 0, default_form([], "INCOHERENT")),
        ("default, only hidden atoms", [], hidden, 0, default_form([frozenset()])),
        ("silent", ["--silent", "-n", "0"], two, 0, default_form([p, q], banner=False)),
        ("silent, incoherent", ["--silent"], none, 0, default_form([], "INCOHERENT", banner=False)),
        ("competition", ["--competition-output"], one, 10, competition_form("ANSWER", [ab])),
        ("competition, all", ["--competition-output", "-n", "0"], two, 10, competition_form("ANSWER", [p, q])),
        ("competition, incoherent", ["--competition-output"], none, 20,
         competition_form("ANSWER", [], "INCONSISTENT")),
        ("third competition", ["--third-competition-output", "-n", "0"], two, 0,
         competition_form("ANSWER SET FOUND", [p, q])),
        ("third competition, incoherent", ["--third-competition-output"], none, 0,
         competition_form("", [], "INCONSISTENT")),
        ("multi", ["--multi", "-n", "0"], two, 10,
         lambda out: re.fullmatch(r"v\nANSWER\n(p|q)\. \n\n", out) is not None),
        ("multi, incoherent", ["--multi"], none, 20, lambda out: out == "v\nINCONSISTENT\n\n"),
        ("latest model", ["--printlatestmodel", "-n", "0"], two, 10,
         lambda out: re.fullmatch(r"ANSWER\n(p|q)\. \n\n", out) is not None),
        ("dimacs form of a ground program", ["--dimacs"], one, 10,
         lambda out: out == "c " + BANNER + "s SATISFIABLE\nc solution 1\nv\n"),
        ("dimacs form, incoherent", ["--dimacs"], none, 20,
         lambda out: out == "c " + BANNER + "s UNSATISFIABLE\n"),
        # The model limit: a second model that does not exist gives no verdict.
        ("limit above the count", ["-n", "2"], one, 0, default_form([ab])),
        ("limit below the count", ["-n", "1", "--competition-output"], two, 10,
         lambda out: len(out.split("\n")) == 3),
        # Later output options override earlier ones.
        ("silent after competition", ["--competition-output", "--silent"], one, 0,
         default_form([ab], banner=False)),
        ("competition after multi", ["--multi", "--competition-output"], one, 10, competition_form("ANSWER", [ab])),
    ]
    for name, args, program, code, test in cases:
        rc, out, err = run(binary, args, program)
        check(rc == code, "%s: exit code %d, expected %d" % (name, rc, code))
        check(test(out), "%s: stdout %r" % (name, out))
        check(err == "", "%s: stderr %r" % (name, err))

    # Weak constraints: exit code 30 with every builder once the optimum is
    # proven; the multi builder prints lower bounds as it goes and the
    # optimum at the end.
    weak = ground("{a;b;c}. :- not a, not b. #minimize{1,a:a; 2,b:b; 1@2,c:c}.\n#show a/0. #show b/0.\n")
    ending = "COST 0@2 1@1\nOPTIMUM\n"
    weak_cases = [
        ([], lambda out: out.startswith(BANNER + "\n{a}\n") and out.endswith("{a}\n" + ending)),
        (["--silent"], lambda out: out.startswith("{a}\n") and out.endswith("{a}\n" + ending)),
        (["--competition-output"], lambda out: out.endswith("ANSWER\na. \n" + ending)),
        (["--third-competition-output"], lambda out: out.endswith("ANSWER SET FOUND\na. \n" + ending)),
        (["--multi"], lambda out: re.fullmatch(r"(?:l \d+\n)*v\nANSWER\na\. \n" + re.escape(ending), out)),
        (["--printlatestmodel"], lambda out: out == "ANSWER\na. \n" + ending),
        (["-n", "1"], lambda out: out.endswith("{a}\n" + ending)),  # -n does not limit optimization
    ]
    for args, test in weak_cases:
        rc, out, err = run(binary, args, weak)
        check(rc == 30 and err == "" and test(out), "weak constraints %s: %d %r %r" % (args, rc, out, err))

    # --printprogram prints what the engine holds and no verdict, even for a
    # contradictory program; --printdimacs on it prints only the verdict
    # (after the banner, a DIMACS comment line there).
    rc, out, err = run(binary, ["--printprogram"], ground("a. :- a.\n"))
    check(rc == 0 and "INCOHERENT" not in out and out.startswith(BANNER), "printprogram contradiction: %r" % out)
    rc, out, err = run(binary, ["--printdimacs"], ground("a. :- a.\n"))
    check((rc, out) == (0, "c " + BANNER + "INCOHERENT\n"), "printdimacs contradiction: %d %r" % (rc, out))

    return failures.report("test_cli_output")


if __name__ == "__main__":
    sys.exit(main())
