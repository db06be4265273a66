% a true atom with a single support propagates along a chain
{a; b; c; d; e}.
t :- a, not b.
u :- t, c.
v :- u, not d.
:- not v.
w :- e.
w :- a, d.
