#!/usr/bin/env python3
"""dorv-domain's heuristics on atoms whose values they cannot use: negative,
non-numeric or absurd counts, a count given twice with two values, names of
unknown vertices, zones or units, a vertex given twice, names that are not
numbers where numbers are compared, persons that make no full marriage
instance.  Each run says so on one line of standard error, does not use the
heuristic, ends normally (no abort, no endless loop, no huge allocation) and
finds the answer sets clasp finds."""
import sys

import dorvtest

failures = dorvtest.Failures()
check = failures.check

NUMBER = " does not hold a number from 0 to 4294967295"

CCP = ("vertex(a). vertex(b). edge(a,b). size(a,1). size(b,1). area(r). borderelement(e). "
       "maxbinsize(2). nrofbins(1). nrofcolors(1). "
       "{vertex_color(a,1); vertex_color(b,1); vertex_bin(a,1); vertex_bin(b,1); "
       "edge_matching_selected(r,e); bin(1,1,a); bin(1,1,b)}. ")
COLOURING = ("link(a,b). degree(a,1). degree(b,1). nrofcolors(2). "
             "1 {chosenColour(V,C) : C = 1..2} 1 :- V = (a;b). :- link(X,Y), chosenColour(X,C), chosenColour(Y,C). ")
PACKING = ("maxbinsize(5). nrofbins(2). size(i,3). size(j,2). "
           "1 {vertex_bin(I,B) : B = (b1;b2)} 1 :- I = (i;j). ")
PUP = ("zone(1). zone(2). sensor(3). comUnit(7). comUnit(8). zone2sensor(1,3). zone2sensor(2,3). "
       "maxElements(2). maxPU(2). lower(1). partnerunits(7,8). "
       "1 {unit2zone(U,Z) : U = (7;8)} 1 :- Z = (1;2). 1 {unit2sensor(U,3) : U = (7;8)} 1. ")
MARRIAGE = ("manAssignsScore(m1,w1,3). manAssignsScore(m2,w1,1). womanAssignsScore(w1,m1,2). "
            "{match(m1,w1); match(m2,w1)} 1. ")


def rename(old, new):
    """A change of the symbol table of a ground program: the atom named old
    gets the name new (for what gringo does not write: numbers beyond 32
    bits, two atoms of one name)."""
    return lambda ground: ground.replace(" %s\n" % old, " %s\n" % new)


# (options, program, change of the ground text or None, the line on stderr).
# Without --heuristic-fallback the colouring and bin-packing heuristics
# decide nothing once they are not used; those runs are checked for the
# message first on stderr and the exit code only (the engine's answer to a
# heuristic that gives no decision is another matter).
CASES = [
    # Counts that are negative, not numbers, absurd, or given twice.
    (["--heuristic-ccp=A1A2"], CCP.replace("nrofcolors(1)", "nrofcolors(-1)"), None,
     "ccp heuristic will not be used: nrofcolors(-1)" + NUMBER),
    (["--heuristic-ccp=A2F"], CCP, rename("nrofcolors(1)", "nrofcolors(4000000000)"),
     "ccp heuristic will not be used: nrofcolors(4000000000) exceeds the 28 atoms of the program"),
    (["--heuristic-ccp=A2FO"], CCP.replace("nrofbins(1)", "nrofbins(-2)"), None,
     "ccp heuristic will not be used: nrofbins(-2)" + NUMBER),
    (["--heuristic-ccp=A2F"], CCP.replace("maxbinsize(2)", "maxbinsize(two)"), None,
     "ccp heuristic will not be used: maxbinsize(two)" + NUMBER),
    (["--heuristic-ccp=A2F"], CCP.replace("size(a,1)", "size(a,-1)"), None,
     "ccp heuristic will not be used: size(a,-1)" + NUMBER),
    (["--heuristic-ccp=A2AFO"], CCP + "nrofcolors(2).", None,
     "ccp heuristic will not be used: nrofcolors(2) contradicts an earlier atom of the same kind"),
    # Unknown and repeated vertices.
    (["--heuristic-ccp=A2F"], CCP + "edge(a,z).", None,
     "ccp heuristic will not be used: edge(a,z) names the unknown vertex z"),
    (["--heuristic-combined=ccp"], CCP, rename("vertex(b)", "vertex(a)"),
     "ccp heuristic will not be used: vertex(a) is given twice"),
    (["--heuristic-colouring", "--heuristic-fallback"], "{chosenColour(a,1)}. link(a,a). nrofcolors(-3).", None,
     "colouring heuristic will not be used: nrofcolors(-3)" + NUMBER),
    (["--heuristic-colouring"], COLOURING, rename("nrofcolors(2)", "nrofcolors(4000000000)"),
     "colouring heuristic will not be used: nrofcolors(4000000000) exceeds the 21 atoms of the program"),
    (["--heuristic-colouring", "--heuristic-fallback"], COLOURING.replace("degree(b,1)", "degree(b,-1)"), None,
     "colouring heuristic will not be used: degree(b,-1)" + NUMBER),
    (["--heuristic-colouring", "--heuristic-fallback"], COLOURING + "link(b,c).", None,
     "colouring heuristic will not be used: link(b,c) names an unknown vertex"),
    (["--heuristic-binpacking"], PACKING.replace("size(j,2)", "size(j,-2)"), None,
     "bin packing heuristic will not be used: size(j,-2)" + NUMBER),
    (["--heuristic-binpacking", "--heuristic-fallback"], PACKING + "nrofbins(3).", None,
     "bin packing heuristic will not be used: nrofbins(3) contradicts an earlier atom of the same kind"),
    (["--heuristic-binpacking", "--heuristic-fallback"], PACKING + "size(i,4).", None,
     "bin packing heuristic will not be used: size(i,4) contradicts an earlier size of the item"),
    (["--heuristic-binpacking", "--heuristic-fallback"], PACKING, rename("size(i,3)", "size(i,3000000000)"),
     "bin packing heuristic will not be used: size(i,3000000000) gives a size above 2147483647"),
    (["--heuristic-pup=PRED"], PUP.replace("maxElements(2)", "maxElements(-1)"), None,
     "PuP heuristic will not be used: maxElements(-1)" + NUMBER),
    (["--heuristic-pup=QUICKPUP"], PUP + "maxPU(3).", None,
     "PuP heuristic will not be used: maxPU(3) contradicts an earlier atom of the same kind"),
    (["--heuristic-pup=PRED*"], PUP + "zone(north).", None,
     "PuP heuristic will not be used: zone(north): the name is not a decimal integer of 32 bits"),
    (["--heuristic-pup=QUICKPUP*"], PUP, rename("zone(2)", "zone(4294967296)"),
     "PuP heuristic will not be used: zone(4294967296): the name is not a decimal integer of 32 bits"),
    (["--heuristic-fallback", "--heuristic-pup=PRED"], PUP + "partnerunits(7,9).", None,
     "PuP heuristic will not be used: partnerunits(7,9) names the unknown 9"),
    (["--heuristic-pup=PRED"], PUP + "{unit2zone(7,5)}.", None,
     "PuP heuristic will not be used: unit2zone(7,5) names the unknown 5"),
    (["--heuristic-pup=PRED"], PUP, rename("zone(2)", "zone(1)"),
     "PuP heuristic will not be used: zone(1) is given twice"),
    (["--heuristic-sm"], MARRIAGE, None,
     "stable marriage heuristic will not be used: the atoms do not give n men and n women numbered 1 to n "
     "with one match atom and two scores for every pair"),
]


def main():
    bin_dir = dorvtest.parse_args().bin_dir
    domain = dorvtest.binary(bin_dir, "dorv-domain")
    for args, program, change, message in CASES:
        text = dorvtest.ground(program)
        if change is not None:
            text = change(text)
        name = "%s on %r" % (args, program[:50])
        rc, out, err = dorvtest.run([domain, "-n", "0"] + args, text, timeout=60)
        alone = "--heuristic-fallback" not in args and ("--heuristic-colouring" in args or
                                                       "--heuristic-binpacking" in args)
        # Alone, a heuristic that is not used gives no decision: what the
        # engine then says follows the heuristic's line.
        lines = err.splitlines(True)
        check(rc == 0, "%s: exit code %d, stderr %r" % (name, rc, err))
        check((lines[:1] if alone else lines) == [message + "\n"], "%s: stderr %r" % (name, err))
        if not alone:
            models, incoherent = dorvtest.parse_dorv_answer_sets(out)
            diff = dorvtest.compare_answer_sets(models, incoherent, dorvtest.clasp_answer_sets(text))
            check(diff is None, "%s: answer sets differ from clasp's: %s" % (name, diff))
    return failures.report("test_domain_input_values")


if __name__ == "__main__":
    sys.exit(main())
