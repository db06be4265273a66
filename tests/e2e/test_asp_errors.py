#!/usr/bin/env python3
"""Every error of the ground-program reader: its message on standard error,
exit code 100, nothing on standard output but the banner."""
import dorvtest

TAIL = "0\nB+\n0\nB-\n1\n0\n"
PARSE = "Error during parsing: "

# (what, input, message; None: any one-line parse error)
CASES = [
    ("rule type 4", "4 2 0 0\n0\n", "Unsupported rule type."),
    ("rule type 7", "7 2 0 0\n0\n", "Unsupported rule type."),
    ("rule type 9", "9 2 0 0\n0\n", "Unsupported rule type."),
    ("basic rule body size", "1 2 1 2 3 4\n0\n", "Body size must be greater than or equal to negative size."),
    ("constraint body size", "1 1 0 1 3\n0\n", "Body size must be greater than or equal to negative size."),
    ("choice rule body size", "3 1 2 1 2 3 4\n0\n", "Body size must be greater than or equal to negative size."),
    ("disjunctive rule body size", "8 2 2 3 0 1\n0\n", "Body size must be greater than or equal to negative size."),
    ("disjunction with a fact, body size", "1 2 0 0\n8 2 2 3 0 1\n0\n", "Body size must be greater than or equal to negative size."),
    ("cardinality rule size", "2 2 1 2 1 3 4\n0\n", "Size must be greater than or equal to negative size."),
    ("weight rule size", "5 2 1 1 2 3 4 1 1\n0\n", "Size must be greater than or equal to negative size."),
    ("minimize size", "6 0 1 2 3 4 1 1\n0\n", "Size must be greater than or equal to negative size."),
    ("tail character 0", "0\n0\nB+\n0\nB-\n0\n0\n", "read error message number 0"),
    ("tail after E", "0\n0\nB+\n0\nB-\n0\nE\n2\n0\n2\n", "read error message number 2"),
    # Empty input is refused before a reader is chosen; the text is the facade's.
    ("empty input", "", None),
    ("blank input", " \n\t\n", None),
    ("input ends inside a rule", "1 2 2 0 3", "Unexpected end of input: expected an atom."),
    ("input ends after a size", "1 2 2", "Unexpected end of input: expected a size."),
    ("input ends in the rule section", "1 2 0 0\n", "Unexpected end of input: expected a rule type."),
    ("input ends in the symbol table", "0\n2 a\n", "Unexpected end of input: expected an atom of the symbol table."),
    ("input ends before the lists", "0\n0\n", "Unexpected end of input: expected the list of true or false atoms."),
    ("input ends in the true atoms", "0\n0\nB+\n2\n", "Unexpected end of input: expected an atom."),
    ("input ends before the tail", "0\n0\nB+\n0\nB-\n0\n", "Unexpected end of input: expected the number of models."),
    ("input ends after E", "0\n0\nB+\n0\nB-\n0\nE\n2\n", "Unexpected end of input: expected an atom."),
    ("input ends after the externals", "0\n0\nB+\n0\nB-\n0\nE\n2\n0\n", "Unexpected end of input: expected the number of models."),
    ("text for a rule type", "x\n", "Unexpected symbol: expected a rule type."),
    ("text for an atom", "1 2 1 0 b\n0\n", "Unexpected symbol: expected an atom."),
    ("negative atom", "1 2 1 0 -3\n0\n", "Unexpected symbol: expected an atom."),
    ("text for a size", "3 1 2 x 0\n0\n", "Unexpected symbol: expected a size."),
    ("text in the symbol table", "0\nx a\n0\n" + TAIL, "Unexpected symbol: expected an atom of the symbol table."),
    ("text in the false atoms", "0\n0\nB+\n0\nB-\nx\n0\n1\n", "Unexpected symbol: expected an atom."),
    ("text for a weight", "6 0 1 0 2 w\n0\n", "Unexpected symbol: expected a weight."),
    ("atom 0 as a head", "1 0 0 0\n0\n", "Atom 0 in a rule: atoms are numbered from 1."),
    ("atom 0 in a body", "1 2 1 0 0\n0\n", "Atom 0 in a rule: atoms are numbered from 1."),
    ("atom 0 in a choice", "3 1 0 0 0\n0\n", "Atom 0 in a rule: atoms are numbered from 1."),
    ("atom 0 in a constraint", "1 1 1 1 0\n0\n", "Atom 0 in a rule: atoms are numbered from 1."),
    ("atom 0 in a weight rule", "5 2 1 1 0 0 1\n0\n", "Atom 0 in a rule: atoms are numbered from 1."),
    ("atom too large", "1 300000000 0 0\n0\n", "Atom number too large."),
    ("atom too large in a body", "1 2 1 1 4000000000\n0\n", "Atom number too large."),
    ("atom too large in the symbol table", "0\n300000000 a\n0\n" + TAIL, "Atom number too large."),
    ("atom too large in the true atoms", "0\n0\nB+\n300000000\n0\nB-\n0\n1\n", "Atom number too large."),
]


def main():
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("reader errors")
    for what, text, message in CASES:
        r = dorvtest.run_dorv(bin_dir, text, args=(), timeout=30)
        if message is None:
            ok_message = r.stderr.startswith(PARSE) and r.stderr.count("\n") == 1
        else:
            ok_message = r.stderr == PARSE + message + "\n"
        ok = r.returncode == 100 and ok_message and "{" not in r.stdout
        results.check(ok, f"{what}: exit {r.returncode}, stderr {r.stderr!r}, stdout {r.stdout!r}")
    results.finish()


if __name__ == "__main__":
    main()
