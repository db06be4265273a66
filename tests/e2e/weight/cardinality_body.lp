% Cardinality and weight rules in bodies, with negative literals.
{a; b; c; d}.
x :- 2 {a; not b; not c}.
y :- #sum{2: a; 3: b; 1: not c; 4: not d} >= 5.
z :- #count{a; b} >= 1, not x.
w :- #sum{1, p: a; 1, q: a; 2: not a} >= 2.
