% A positive cycle through a cardinality rule: {a, b, c, e} is not stable.
{e; f}.
a :- 2 {b; c; e; f}.
b :- a.
c :- a.
