% Positive cycles through weight rules, with a true head and negative literals.
{s; t}.
p :- #sum{3: q; 2: r; 1: s; 1: not t} >= 3.
q :- p.
r :- q, not s.
r :- t.
u :- #count{u; v; s} >= 2.
v :- u.
