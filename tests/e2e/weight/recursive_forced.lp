% The head of a recursive cardinality rule is forced true: only the models
% in which the cycle is founded from outside remain.
{e; f; g}.
a :- 1 {b; c; e}.
b :- a.
c :- a, f.
:- not a.
h :- 2 {h; k; g}.
k :- h.
