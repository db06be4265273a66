% 5 queens with normal rules only: 10 answer sets
r(1..5).
{q(X,Y)} :- r(X), r(Y).
:- q(X,Y), q(X,Z), Y < Z.
:- q(X,Y), q(W,Y), X < W.
:- q(X,Y), q(W,Z), X < W, W - X == |Z - Y|.
row(X) :- q(X,Y).
:- r(X), not row(X).
#show q/2.
