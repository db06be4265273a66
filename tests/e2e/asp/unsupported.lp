% atoms without supporting rules are false; a true atom with one support
% forces that support's body
{b; c; d}.
a :- b, not c.
:- not a.
x :- y.
z :- not x.
