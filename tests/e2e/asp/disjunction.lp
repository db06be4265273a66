% tight disjunctive rules
a | b.
c | d :- a.
e | f | g :- b, not c.
:- d, e.
h | a :- not b.
