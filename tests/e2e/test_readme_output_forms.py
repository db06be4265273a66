#!/usr/bin/env python3
"""The README's table of output forms and exit codes is what the programs
do: each form's option, on a program with an answer set, one without, and
one with weak constraints, ends with the exit code of its row and prints
what the README says the form prints (dorvtest.FormOutput reads each form
as described there); DIMACS input gets the DIMACS form whatever option is
given; of two output options the last one wins."""
import os
import re
import sys

import dorvtest as t

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")


def table():
    """The rows of the README's table: (options, codes for found, none,
    optimum, and whether every DIMACS input gets the form)."""
    with open(README) as f:
        text = f.read()
    rows = re.findall(r"^\| ([^|]+) \| ([^|]+) \| (\d+) \| (\d+) \| (\d+) \|$", text, re.M)
    return [(re.findall(r"`(--[a-z-]+)`", option), (int(a), int(b), int(c)), "DIMACS input" in option)
            for _, option, a, b, c in rows]


def main():
    bin_dir = t.parse_args(__doc__).bin_dir
    dorv = t.binary(bin_dir)
    f = t.Failures()
    rows = table()
    f.check(len(rows) == len(t.OUTPUT_FORMS), "README table: %d rows" % len(rows))
    form_of = {tuple(options): form for form, options in t.OUTPUT_FORMS}
    ground = [t.ground("{a; b}. :- a, b.\n"), t.ground("a :- not a.\n"),
              t.ground("{a; b}. :- not a, not b. :~ a. [2@1] :~ b. [1@1]\n")]
    dimacs = ["p cnf 2 1\n1 2 0\n", "p cnf 1 2\n1 0\n-1 0\n", "p wcnf 2 3 9\n9 1 2 0\n2 -1 0\n1 -2 0\n"]
    for options, codes, dimacs_input in rows:
        form = form_of.get(tuple(options))
        if not f.check(form is not None, "README row %s: no such form" % options):
            continue
        inputs = [(ground, options)]
        if dimacs_input:
            inputs += [(dimacs, []), (dimacs, ["--competition-output"]), (dimacs, ["--multi"])]
        for texts, args in inputs:
            for kind, text, code in zip(("an answer set", "none", "optimum"), texts, codes):
                rc, out, err = t.run([dorv, "-n", "1"] + args, text)
                got = t.FormOutput(form, out)
                what = "%s %s (%s): exit %d (README: %d)" % (form, args, kind, rc, code)
                ok = rc == code and not err and not got.bad
                ok = ok and (got.incoherent if kind == "none" else bool(got.answers) and not got.incoherent)
                ok = ok and got.optimum == (kind == "optimum")
                f.check(ok, "%s, stdout %r, stderr %r" % (what, out, err))
    # The last output option wins.
    for first, first_options in t.OUTPUT_FORMS:
        for last, last_options in t.OUTPUT_FORMS[1:]:  # the default form has no option
            rc, out, err = t.run([dorv] + first_options + last_options, ground[2])
            got = t.FormOutput(last, out)
            f.check(not got.bad and got.optimum and len(got.answers) >= 1,
                    "%s then %s: not the %s form: %r" % (first_options, last_options, last, out))
    return f.report("test_readme_output_forms")


if __name__ == "__main__":
    sys.exit(main())
