% a fact among the heads satisfies a disjunction; a false head drops out
a | b.
a.
c | d :- a.
d | e :- not a.
f | g :- b.
:- c.
