% names with terms, strings and functions
p(f(1,2), "x-y"). q(a;b). {r(X)} :- q(X).
s(g(X)) :- r(X).
