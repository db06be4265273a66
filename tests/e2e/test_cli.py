#!/usr/bin/env python3
"""Command line of dorv-script: the option guide byte for byte, every option
error with its message and exit code, and options that are accepted."""
import os
import sys

import dorvtest

HERE = os.path.dirname(os.path.abspath(__file__))
failures = dorvtest.Failures()
check = failures.check



def run(binary, args, stdin=""):
    return dorvtest.run([binary] + args, stdin)




def main():
    binary = dorvtest.binary(dorvtest.parse_args().bin_dir)
    with open(os.path.join(HERE, "golden", "help_script.txt")) as f:
        guide = f.read()

    # The guide: printed before any input is read, exit code 0, even with
    # options after it; prefixes of --help work.
    for args in (["-h"], ["--help"], ["--hel"], ["-h", "--no-such-option"], ["--silent", "-h", "-n", "x"]):
        rc, out, err = run(binary, args, stdin="this is not read")
        check(rc == 0, "%s: exit code %d" % (args, rc))
        check(out == guide, "%s: guide differs" % args)
        check(err == "", "%s: stderr %r" % (args, err))

    # Fatal option errors: one line on stderr, nothing on stdout, exit 110,
    # before the input is read.
    unsupported = "Generic error: This option is not supported.\n"
    errors = [
        (["--no-such-option"], unsupported),
        (["-0"], unsupported),
        (["-1"], unsupported),
        (["-n"], unsupported),
        (["--time-limit"], unsupported),
        (["--print"], unsupported),
        (["--silent=yes"], unsupported),
        (["--no-such-option", "--help"], unsupported),
        (["--heuristic-interpreter=PYTHON"], "Generic error: Unkwown interpreter.\n"),
        (["--heuristic-interpreter", "perl"], "Generic error: Unkwown interpreter.\n"),
        (["--plugins-interpreter=Python"], "Generic error: Unkwown interpreter.\n"),
        (["--weakconstraints-algorithm=OLL"], "Generic error: Inserted invalid algorithm for weak constraints.\n"),
        (["--weakconstraints-algorithm", ""], "Generic error: Inserted invalid algorithm for weak constraints.\n"),
        (["--query-algorithm=ICT"], "Generic error: Inserted invalid algorithm for query answering.\n"),
        (["--query-verbosity=3"], "Generic error: Inserted invalid value for query verbosity.\n"),
        (["--query-verbosity", "-1"], "Generic error: Inserted invalid value for query verbosity.\n"),
        (["--query-verbosity", "x"], "Generic error: Inserted invalid value for query verbosity.\n"),
        (["-n", "abc"], 'Generic error: Inserted invalid value "abc" for option -n: '
                        'expected a number from 0 to 4294967295.\n'),
        (["-n", "-1"], 'Generic error: Inserted invalid value "-1" for option -n: '
                       'expected a number from 0 to 4294967295.\n'),
        (["-n99999999999"], 'Generic error: Inserted invalid value "99999999999" for option -n: '
                            'expected a number from 0 to 4294967295.\n'),
        (["--time-limit=soon"], 'Generic error: Inserted invalid value "soon" for option --time-limit: '
                                'expected a number from 0 to 4294967295.\n'),
        (["--max-cost", "1e3"], 'Generic error: Inserted invalid value "1e3" for option --max-cost: '
                                'expected a number from 0 to 4294967295.\n'),
        (["--compute-firstmodel=-60"], 'Generic error: Inserted invalid value "-60" for option '
                                       '--compute-firstmodel: expected a number from 0 to 4294967295.\n'),
    ]
    for args, message in errors:
        rc, out, err = run(binary, args, stdin="p cnf 0 0\n")
        check(rc == 110, "%s: exit code %d" % (args, rc))
        check(out == "", "%s: stdout %r" % (args, out))
        # getopt_long itself names unknown, ambiguous and incomplete options first.
        check(err.endswith(message) and err.count("\n") <= 2, "%s: stderr %r" % (args, err))

    # Accepted options, applied without complaint; the input is still read.
    accepted = [
        ["-n", "0"], ["-n3"], ["--competition-output"], ["--silent"], ["--third-competition-output"],
        ["--multi"], ["--printlatestmodel"], ["--dimacs"], ["--minisat-policy"], ["--stdin"],
        ["--time-limit", "10"], ["--max-cost=7"], ["--exchange-clauses"], ["--forward-partialchecks"],
        ["--backward-partialchecks"], ["--bump-activity-partialchecks"], ["--weakconstraints-algorithm=pmres"],
        ["--enable-disjcores"], ["--minimize-unsatcore"], ["--disable-stratification"],
        ["--compute-firstmodel"], ["--compute-firstmodel=60"], ["--query-verbosity=2"],
        ["--trace-solving", "3"], ["--trace-parser=anything"], ["file-name-ignored.cnf"],
        ["--heuristic-scriptname", "h"], ["--plugins-files=a,,b"], ["--comp", "--silent"][1:],
    ]
    for args in accepted:
        rc, out, err = run(binary, args, stdin="p cnf 0 0\n")
        check(rc not in (100, 110), "%s: exit code %d" % (args, rc))
        check("error" not in err, "%s: stderr %r" % (args, err))
        check(out.startswith("c DORV 2.0 [script: PYTHON]\n"), "%s: stdout %r" % (args, out))

    return failures.report("test_cli")


if __name__ == "__main__":
    sys.exit(main())
