% choice rules whose heads stand in their own bodies
{a}.
{a; b} :- a.
{c; d} :- not c.
{e; f} :- f.
