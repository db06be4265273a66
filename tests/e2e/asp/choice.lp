% unconditional and conditional choices, with constraints
{a; b; c}.
:- a, b.
d :- c.
{e; f} :- d.
:- e, not a.
