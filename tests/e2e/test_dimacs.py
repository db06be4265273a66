#!/usr/bin/env python3
"""The DIMACS reader and the DIMACS output form on CNF input: exact outputs,
warnings, parse errors with their messages and exit codes, and formatting
variants of random formulas checked against minisat."""
import random
import re
import sys

import dorvtest

BANNER = "c DORV 2.0 [script: PYTHON]\n"
failures = dorvtest.Failures()
check = failures.check


def run(binary, args, stdin=""):
    return dorvtest.run([binary] + args, stdin)


def exact_cases(binary):
    # (name, args, input, exit code, stdout, stderr)
    cases = [
        ("unsat", [], "p cnf 1 2\n1 0\n-1 0\n", 20, BANNER + "s UNSATISFIABLE\n", ""),
        ("empty clause line", [], "p cnf 2 2\n1 2 0\n0\n", 20, BANNER + "s UNSATISFIABLE\n", ""),
        ("all literals false", [], "p cnf 2 3\n-1 0\n-2 0\n1 2 0\n", 20, BANNER + "s UNSATISFIABLE\n", ""),
        # A contradiction ends the reading: no count warnings.
        ("contradiction stops reading", [], "p cnf 9 9\n1 0\n-1 0\n", 20, BANNER + "s UNSATISFIABLE\n", ""),
        ("unit facts", [], "p cnf 2 2\n1 0\n-2 0\n", 10,
         BANNER + "s SATISFIABLE\nc solution 1\nv 1 -2\n", ""),
        ("empty formula", [], "p cnf 0 0\n", 10, BANNER + "s SATISFIABLE\nc solution 1\nv\n", ""),
        ("fewer variables than declared", [], "p cnf 5 1\n1 0\n2 0\n", 10,
         BANNER + "s SATISFIABLE\nc solution 1\nv 1 2\n",
         "Warning: Read 2 clauses, expected 1 clauses\nWarning: Read 2 variables, expected 5 variables\n"),
        ("more variables than declared", [], "p cnf 1 1\n-3 0\n", 10, None,
         "Warning: Read 3 variables, expected 1 variables\n"),
        ("a tautology counts as read", [], "p cnf 2 2\n1 -1 0\n2 0\n", 10, None, ""),
        # A carriage return is white space: CRLF files read as LF ones.
        ("CRLF line ends", [], "c comment\r\np cnf 2 2\r\n\r\n1 2 0\r\nc between\r\n-1 0\r\n", 10,
         BANNER + "s SATISFIABLE\nc solution 1\nv -1 2\n", ""),
        # Variable numbers that the input's size can pay for.
        ("variable numbers the input can use", [], "p cnf 16000 1\n16000 0\n", 10, None, ""),
        ("comments everywhere, no final newline", [],
         "c first\nc second\np cnf 2 2\nc between\n1 2 0 c after a clause\n-1 0\nc last", 10,
         BANNER + "s SATISFIABLE\nc solution 1\nv -1 2\n", ""),
        ("final 0 is the last character", [], "p cnf 1 1\n1 0", 10,
         BANNER + "s SATISFIABLE\nc solution 1\nv 1\n", ""),
        ("clauses across lines", [], "p cnf 2 2\n1\n2\n0 -1\n0", 10,
         BANNER + "s SATISFIABLE\nc solution 1\nv -1 2\n", ""),
        ("leading blanks", [], "\n\n   \tp cnf 1 1\n-1 0\n", 10,
         BANNER + "s SATISFIABLE\nc solution 1\nv -1\n", ""),
        # The DIMACS form is used whatever the output options say.
        ("competition option ignored", ["--competition-output"], "p cnf 1 1\n1 0\n", 10,
         BANNER + "s SATISFIABLE\nc solution 1\nv 1\n", ""),
        ("silent option ignored", ["--silent"], "p cnf 1 1\n1 0\n", 10,
         BANNER + "s SATISFIABLE\nc solution 1\nv 1\n", ""),
        ("multi option ignored", ["--multi"], "p cnf 1 2\n1 0\n-1 0\n", 20, BANNER + "s UNSATISFIABLE\n", ""),
    ]
    for name, args, text, code, out_expected, err_expected in cases:
        rc, out, err = run(binary, args, text)
        check(rc == code, "%s: exit code %d, expected %d" % (name, rc, code))
        if out_expected is not None:
            check(out == out_expected, "%s: stdout %r" % (name, out))
        check(err == err_expected, "%s: stderr %r" % (name, err))


def beyond(what, number, text):
    return ("Error during parsing: %s %d is far beyond what an input of %d bytes can use"
            " (numbers up to %d are accepted).\n" % (what, number, len(text), len(text) + 16384))


def parse_errors(binary):
    """Each case runs under a 1 GB address-space limit and must end with
    little memory."""
    unexpected = "Error during parsing: Unexpected symbol.\n"
    junk = "Error during parsing: Unexpected symbol after a number: expected white space or the end of input.\n"
    header_end = "Error during parsing: Unexpected symbol: expected the end of the header line after the two counts.\n"
    wcnf_header_end = ("Error during parsing: Unexpected symbol: expected the end of the header line"
                       " after the counts and the top weight.\n")
    truncated = "Error during parsing: Unexpected end of input inside a clause: its terminating 0 is missing.\n"
    # (name, input, stderr, whether the banner was printed)
    cases = [
        ("empty input", "", "Error during parsing: The input is empty.\n", False),
        ("blank input", " \n\t\n", "Error during parsing: The input is empty.\n", False),
        ("comment only", "c nothing else\n", unexpected, True),
        ("no header", "c comment\n1 2 0\n", unexpected, True),
        ("wrong format word", "p dnf 2 1\n1 2 0\n", unexpected, True),
        ("header without counts", "p cnf\n1 2 0\n",
         "Error during parsing: Expected the numbers of variables and clauses in the header.\n", True),
        ("header with text counts", "p cnf x 1\n1 0\n",
         "Error during parsing: Expected the numbers of variables and clauses in the header.\n", True),
        ("letter in a clause", "p cnf 2 1\n1 a 0\n", unexpected, True),
        ("plus sign", "p cnf 2 1\n+1 2 0\n", unexpected, True),
        ("minus without digits", "p cnf 2 1\n1 - 2 0\n", unexpected, True),
        ("letter at clause start", "p cnf 2 2\n1 2 0\nx 1 0\n", unexpected, True),
        ("letter at the very end", "p cnf 2 1\n1 2 0\nx", unexpected, True),
        # A number ends at white space or at the end of input.
        ("letter inside a number", "p cnf 2 2\n1x2 0\n-1 0\n", junk, True),
        ("minus inside a number", "p cnf 2 2\n1-2 0\n-1 0\n", junk, True),
        ("commas between literals", "p cnf 2 1\n1,2,0\n", junk, True),
        ("letter inside a header count", "p cnf 3x3 1\n1 0\n", junk, True),
        ("letter inside the top weight", "p wcnf 1 1 1O\n10 1 0\n", junk, True),
        ("letter inside a weight", "p wcnf 1 1 10\n1O 1 0\n", junk, True),
        ("no blank after p", "pcnf 1 1\n1 0\n", unexpected, True),
        ("extra number on the header", "p cnf 1 1 9\n1 0\n", header_end, True),
        ("text after the header counts", "p cnf 1 1 x\n1 0\n", header_end, True),
        ("extra number on a wcnf header", "p wcnf 1 1 10 9\n10 1 0\n", wcnf_header_end, True),
        # Numbers far beyond the size of the input.
        ("variable far beyond the input", "p cnf 1 1\n536870911 0\n",
         beyond("Variable", 536870911, "p cnf 1 1\n536870911 0\n"), True),
        ("negative variable far beyond the input", "p cnf 1 1\n-16500 0\n",
         beyond("Variable", 16500, "p cnf 1 1\n-16500 0\n"), True),
        ("wcnf header count far beyond the input", "p wcnf 4000000000 1 10\n10 1 0\n",
         beyond("The header's variable count", 4000000000, "p wcnf 4000000000 1 10\n10 1 0\n"), True),
        ("clause cut by the end", "p cnf 2 2\n1 2 0\n-1 2", truncated, True),
        ("single literal cut by the end", "p cnf 2 2\n1 2 0\n2", truncated, True),
        ("comment inside a cut clause", "p cnf 2 2\n1 -2 c no end\n", truncated, True),
        ("variable above 29 bits", "p cnf 1 1\n536870912 0\n",
         "Error during parsing: Variable number too large.\n", True),
        ("negative variable above 29 bits", "p cnf 1 1\n-2147483648 0\n",
         "Error during parsing: Variable number too large.\n", True),
        ("number beyond int", "p cnf 1 1\n2147483648 0\n", "Error during parsing: Number too large.\n", True),
        ("variable count beyond unsigned", "p cnf 4294967296 1\n1 0\n",
         "Error during parsing: Number too large.\n", True),
    ]
    for name, text, message, banner in cases:
        rc, out, err, rss = dorvtest.run_limited([binary], text, address_space_mb=1024)
        check(rc == 100, "%s: exit code %d" % (name, rc))
        check(rss < 64 * 1024, "%s: %d KB" % (name, rss))
        check(out == (BANNER if banner else ""), "%s: stdout %r" % (name, out))
        check(err == message, "%s: stderr %r" % (name, err))


def crlf(binary):
    """CRLF line ends give what LF ones give."""
    texts = ["c a comment\np cnf 3 3\n\n1 2 0\n-1 3 0\nc between\n-3 -2 0\n",
             "p wcnf 3 4 9\n9 1 2 0\n3 -2 0\n2 -1 0\nc a comment\n4 3 0\n",
             "p wcnf 2 2\n5 1 0\n1 -1 2 0\n"]
    for text in texts:
        for args in ([], ["-n", "0"]):
            lf = run(binary, args, text)
            check(lf[0] in (10, 20) and run(binary, args, text.replace("\n", "\r\n")) == lf,
                  "CRLF %r %s: differs from LF" % (text, args))


def memory(bin_dir):
    """A legal input may name a variable as large as its size in bytes (here
    comments pay for it), read ahead of the clauses that use it; one that
    needs more memory than there is ends with the generic error, exit 110,
    not with an abort."""
    text = "p cnf 100000 2\n100000 0\n" + " ".join(str(-v) for v in range(1, 100000)) + " 0\n"
    rc, out, err = run(dorvtest.binary(bin_dir), [], text)
    models = [sorted(m) for m in dorvtest.v_lines(out)]
    check(rc == 10 and err == "" and models == [list(range(-99999, 0)) + [100000]],
          "variable read ahead of the clauses: %d %r" % (rc, err))
    padded = "p cnf 1 1\nc " + "x" * 2000000 + "\n2000000 0\n"
    if dorvtest.sanitized(dorvtest.binary(bin_dir)):
        return  # the sanitizers' allocator reports running out itself
    for program in ("dorv-script", "dorv-domain"):
        rc, out, err, rss = dorvtest.run_limited([dorvtest.binary(bin_dir, program)], padded, address_space_mb=300)
        check((rc, err) == (110, "Generic error: Out of memory.\n"), "%s out of memory: %d %r" % (program, rc, err))


def random_cnf(rng, nvars, nclauses):
    clauses = []
    for _ in range(nclauses):
        k = rng.choice([1, 2, 3, 3, 3, 4]) if nclauses < 10 else rng.choice([2, 3, 3, 3])
        clauses.append([rng.choice([-1, 1]) * rng.randint(1, nvars) for _ in range(k)])
    return clauses


def scrambled(rng, nvars, clauses):
    """The same formula in a legal but unusual layout: comments, tabs, clauses
    across lines, several per line, repeated and complementary literals."""
    parts = ["c generated\n", "p cnf %d %d" % (nvars, len(clauses)), "\n"]
    for c in clauses:
        lits = list(c)
        if rng.random() < 0.2:
            lits.insert(rng.randint(0, len(lits)), rng.choice(lits))  # a repeat
        for l in lits:
            parts.append(str(l))
            parts.append(rng.choice([" ", "\t", "\n", "  "]))
        parts.append("0")
        parts.append(rng.choice([" ", "\n", "\n", "\nc a comment line\n", "\t"]))
    if rng.random() < 0.3:
        parts.append("c trailing comment without newline")
    return "".join(parts)


def differential(binary, quick):
    rng = random.Random(20240611)
    count = 25 if quick else 120
    for i in range(count):
        nvars = rng.randint(3, 40)
        clauses = random_cnf(rng, nvars, int(nvars * rng.uniform(3.0, 5.5)))
        if i % 10 == 0:  # a tautology and a duplicate clause
            clauses.append([1, -1, 2])
            clauses.append(list(clauses[0]))
        expected = dorvtest.minisat_verdict(dorvtest.cnf_text(nvars, clauses))
        text = scrambled(rng, nvars, clauses)
        rc, out, err = run(binary, [], text)
        verdict = {10: "SAT", 20: "UNSAT"}.get(rc, "exit %d" % rc)
        check(verdict == expected, "random %d: dorv %s, minisat %s" % (i, verdict, expected))
        if rc == 10:
            models = dorvtest.v_lines(out)
            check(len(models) == 1 and dorvtest.satisfies(models[0], clauses), "random %d: model does not satisfy" % i)
            used = {abs(l) for c in clauses for l in c}
            check(len(models) == 1 and sorted(abs(l) for l in models[0]) == list(range(1, max(used) + 1)),
                  "random %d: v line must hold every input variable once" % i)
            check(re.fullmatch(r"c DORV 2\.0 \[script: PYTHON\]\ns SATISFIABLE\nc solution 1\nv( -?\d+)*\n", out),
                  "random %d: output form %r" % (i, out[:200]))
        # Warnings only if fewer variables were used than declared.
        check(err in ("", "Warning: Read %d variables, expected %d variables\n"
                      % (max({abs(l) for c in clauses for l in c}), nvars)), "random %d: stderr %r" % (i, err))


def printers(binary, quick):
    """--printprogram prints the clauses as read (DIMACS variables by their
    numbers) and stops without a verdict; --printdimacs prints, after
    preprocessing, a formula with the same verdict, or only the verdict when
    reading or preprocessing found a contradiction."""
    text = "p cnf 3 3\n1 -2 0\n2 3 -1 0\n-1 -3 0\n"
    rc, out, err = run(binary, ["--printprogram"], text)
    check((rc, out, err) == (0, BANNER + "[ 1 | ~2 ]\n[ 2 | 3 | ~1 ]\n[ ~1 | ~3 ]\n", ""),
          "printprogram: %d %r %r" % (rc, out, err))
    # Facts are on the trail, not in the clause list; a repeated literal is read once.
    rc, out, err = run(binary, ["--printprogram", "-n", "0"], "p cnf 3 3\n1 0\n-1 2 3 0\n2 2 -3 0\n")
    check((rc, out, err) == (0, BANNER + "[ 2 | 3 ]\n[ 2 | ~3 ]\n", ""), "printprogram facts: %d %r" % (rc, out))
    rc, out, err = run(binary, ["--printprogram"], "p cnf 1 2\n1 0\n-1 0\n")
    check((rc, out, err) == (0, BANNER, ""), "printprogram contradiction: %d %r %r" % (rc, out, err))
    rc, out, err = run(binary, ["--printdimacs"], "p cnf 1 2\n1 0\n-1 0\n")
    check((rc, out, err) == (20, BANNER + "s UNSATISFIABLE\n", ""), "printdimacs contradiction: %d %r" % (rc, out))
    # Printing the formula comes before a query.
    rc, out, err = run(binary, ["--printdimacs", "--query-algorithm"], text)
    check(rc == 0 and err == "" and out.startswith(BANNER + "p cnf "), "printdimacs with a query: %d %r" % (rc, out))
    # --printprogram wins over --printdimacs.
    rc, out, err = run(binary, ["--printdimacs", "--printprogram"], text)
    check(rc == 0 and out.startswith(BANNER + "[ 1 | ~2 ]\n"), "both printers: %d %r" % (rc, out))

    rng = random.Random(77)
    for i in range(10 if quick else 40):
        nvars = rng.randint(5, 30)
        clauses = random_cnf(rng, nvars, int(nvars * rng.uniform(2.0, 5.0)))
        original = dorvtest.cnf_text(nvars, clauses)
        rc, out, err = run(binary, ["--printdimacs"], original)
        check(out.startswith(BANNER), "printdimacs %d: banner" % i)
        body = out[len(BANNER):]
        if body == "s UNSATISFIABLE\n":
            check(rc == 20 and dorvtest.minisat_verdict(original) == "UNSAT", "printdimacs %d: wrong verdict" % i)
            continue
        check(rc == 0 and err == "", "printdimacs %d: %d %r" % (i, rc, err))
        header = re.match(r"p cnf (\d+) (\d+)\n", body)
        check(header is not None, "printdimacs %d: header %r" % (i, body[:50]))
        if header:
            lines = body[header.end():].splitlines()
            check(len(lines) == int(header.group(2)) and all(l.endswith(" 0") or l == "0" for l in lines),
                  "printdimacs %d: clause lines do not match the header" % i)
            check(dorvtest.minisat_verdict(body) == dorvtest.minisat_verdict(original), "printdimacs %d: verdict changed" % i)


def brute_force_models(nvars, clauses):
    models = set()
    for bits in range(1 << nvars):
        model = [(v if bits >> (v - 1) & 1 else -v) for v in range(1, nvars + 1)]
        if dorvtest.satisfies(model, clauses):
            models.add(tuple(model))
    return models


def enumeration(binary, quick):
    """-n N prints at most N models, numbered, "s SATISFIABLE" once; -n 0
    prints every model exactly once."""
    rng = random.Random(4242)
    for i in range(10 if quick else 40):
        nvars = rng.randint(2, 9)
        clauses = random_cnf(rng, nvars, rng.randint(1, 3 * nvars))
        for v in range(1, nvars + 1):  # every variable occurs, so the v lines are complete
            clauses.append([v, -v, rng.randint(1, nvars)])
        expected = brute_force_models(nvars, clauses)
        limit = rng.choice([0, 0, 1, 2, 3, 5])
        rc, out, err = run(binary, ["-n", str(limit)], dorvtest.cnf_text(nvars, clauses))
        models = [tuple(sorted(m, key=abs)) for m in dorvtest.v_lines(out)]
        want = len(expected) if limit == 0 else min(limit, len(expected))
        name = "enumeration %d (-n %d, %d models)" % (i, limit, len(expected))
        check(len(models) == want, "%s: printed %d" % (name, len(models)))
        check(len(set(models)) == len(models) and set(models) <= expected, "%s: wrong or repeated models" % name)
        if expected:
            form = re.escape(BANNER) + "s SATISFIABLE\n" + "".join(
                "c solution %d\nv(?: -?[0-9]+)*\n" % (k + 1) for k in range(want))
            check(rc == 10 and re.fullmatch(form, out), "%s: form %r" % (name, out[:300]))
        else:
            check(rc == 20 and out == BANNER + "s UNSATISFIABLE\n", "%s: %d %r" % (name, rc, out))


def main():
    binary = dorvtest.binary(dorvtest.parse_args().bin_dir)
    quick = dorvtest.quick()
    exact_cases(binary)
    parse_errors(binary)
    crlf(binary)
    memory(dorvtest.parse_args().bin_dir)
    differential(binary, quick)
    printers(binary, quick)
    enumeration(binary, quick)
    return failures.report("test_dimacs")


if __name__ == "__main__":
    sys.exit(main())
