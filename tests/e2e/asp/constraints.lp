{a; b; c; d}.
:- not a, not b.
:- a, b, c.
:- d, not c.
:- b, c, d.
:- a, not a.
