#!/usr/bin/env python3
"""Every error of the ground-program reader: its message on standard error,
exit code 100, nothing on standard output but the banner, and little memory
(each case runs under a 1 GB address-space limit)."""
import dorvtest

TAIL = "0\nB+\n0\nB-\n1\n0\n"
END = "0\nB+\n0\nB-\n0\n1\n"  # empty symbol table and lists, then the tail
PARSE = "Error during parsing: "
JUNK = "Unexpected symbol after a number: expected white space or the end of input."
# Atom numbers far beyond the size of the input would make the reader create
# every atom up to them.
BEYOND = "Atom %d is far beyond what an input of %d bytes can use (numbers up to %d are accepted)."


def beyond(atom, text):
    return BEYOND % (atom, len(text), len(text) + 16384)


BIG_HEAD = "1 268435455 0 0\n0\n0\nB+\n0\nB-\n0\n1\n"
BIG_BODY = "1 2 1 0 20000\n0\n" + END
BIG_TABLE = "0\n17000 a\n0\nB+\n0\nB-\n0\n1\n"
BIG_TRUE = "0\n0\nB+\n100000\n0\nB-\n0\n1\n"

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
    ("atom far beyond the input", BIG_HEAD, beyond(268435455, BIG_HEAD)),
    ("atom far beyond the input in a body", BIG_BODY, beyond(20000, BIG_BODY)),
    ("atom far beyond the input in the symbol table", BIG_TABLE, beyond(17000, BIG_TABLE)),
    ("atom far beyond the input in the true atoms", BIG_TRUE, beyond(100000, BIG_TRUE)),
    # A number ends at white space or at the end of input.
    ("commas between numbers", "1,2,0,0\n0\n2 a\n" + END, JUNK),
    ("letter inside a number", "1 2x 0 0\n0\n" + END, JUNK),
    ("sign after a number", "1 2 1 0 3-4\n0\n" + END, JUNK),
    ("letter after a symbol-table atom", "1 2 0 0\n0\n2x a\n" + END, JUNK),
    ("letter after the number of models", "0\n0\nB+\n0\nB-\n0\n1x\n", JUNK),
    # The section markers are checked.
    ("text in place of B+", "1 2 0 0\n0\n2 a\n0\nXX\n0\nB-\n0\n1\n", "Unexpected symbol: expected the marker B+."),
    ("text in place of B-", "0\n0\nB+\n0\nB+\n0\n1\n", "Unexpected symbol: expected the marker B-."),
    ("marker with more text", "0\n0\nB+0\n0\nB-\n0\n1\n", "Unexpected symbol: expected the marker B+."),
    ("text for the tail", "0\n0\nB+\n0\nB-\n0\nx\n", "Unexpected symbol: expected the number of models."),
    ("E with more text", "0\n0\nB+\n0\nB-\n0\nEx\n0\n1\n", "Unexpected symbol: expected E or the number of models."),
    ("final 10", "1 2 0 0\n0\n2 a\n0\nB+\n0\nB-\n0\n10\n", "read error message number 10"),
    ("text after the final line", "1 2 0 0\n0\n2 a\n" + END + "junk\n",
     "Unexpected symbol: expected the end of input after the number of models."),
    ("a second tail", "0\n" + END + "1\n", "Unexpected symbol: expected the end of input after the number of models."),
    # The name of a symbol-table entry is the rest of its own line.
    ("nameless entry", "1 2 0 0\n1 3 0 0\n0\n2\n3 b\n" + END, "Missing name of atom 2 in the symbol table."),
    ("nameless entry with CRLF", "1 2 0 0\r\n0\r\n2\r\n3 b\r\n0\r\nB+\r\n0\r\nB-\r\n0\r\n1\r\n",
     "Missing name of atom 2 in the symbol table."),
    ("entry with a blank for its name", "1 2 0 0\n0\n2 \n" + END, "Missing name of atom 2 in the symbol table."),
    ("nameless entry at the end of input", "1 2 0 0\n0\n2", "Missing name of atom 2 in the symbol table."),
]

# Read like their LF forms: (what, input, standard output after the banner).
ACCEPTED = [
    ("CRLF line ends", "1 2 0 0\r\n3 1 3 0 0\r\n0\r\n2 a\r\n3 b c\r\n0\r\nB+\r\n0\r\nB-\r\n0\r\n1\r\n",
     "{a}\n{a, b c}\n"),
    ("blanks after the tail", "1 2 0 0\n0\n2 a\n0\nB+\n0\nB-\n0\n1\n \n\t\n", "{a}\n"),
    ("atom numbers the input can use", "1 16000 0 0\n0\n16000 a\n" + END, "{a}\n"),
]


def main():
    bin_dir = dorvtest.bin_dir_from_args()
    results = dorvtest.Tally("reader errors")
    program = dorvtest.binary(bin_dir)
    for what, text, message in CASES:
        code, out, err, rss = dorvtest.run_limited([program], text, address_space_mb=1024)
        if message is None:
            ok_message = err.startswith(PARSE) and err.count("\n") == 1
        else:
            ok_message = err == PARSE + message + "\n"
        ok = code == 100 and ok_message and "{" not in out and rss < 64 * 1024
        results.check(ok, f"{what}: exit {code}, stderr {err!r}, stdout {out!r}, {rss} KB")
    for what, text, expected in ACCEPTED:
        r = dorvtest.run_dorv(bin_dir, text, timeout=30)
        ok = r.returncode == 0 and r.stderr == "" and r.stdout.endswith("\n\n" + expected)
        results.check(ok, f"{what}: exit {r.returncode}, stderr {r.stderr!r}, stdout {r.stdout!r}")
    # A legal program (its long name pays for its atom numbers) that needs
    # more memory than there is ends with the generic error, not an abort.
    huge = "0\n2 " + "x" * 2000000 + "\n0\nB+\n2000000\n0\nB-\n0\n1\n"
    if not dorvtest.sanitized(program):
        for name in ("dorv-script", "dorv-domain"):
            code, out, err, rss = dorvtest.run_limited([dorvtest.binary(bin_dir, name)], huge, address_space_mb=300)
            results.check((code, err) == (110, "Generic error: Out of memory.\n"),
                          f"{name} out of memory: exit {code}, stderr {err!r}")
    results.finish()


if __name__ == "__main__":
    main()
