% Head atoms repeated inside one disjunction count once.
{a}.
a | a.
b | b | c :- a.
d | e | d :- not c.
f | f :- f.
