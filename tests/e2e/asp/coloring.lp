% 3-colouring of a small graph, without aggregates
node(1..5). edge(1,2). edge(2,3). edge(3,1). edge(3,4). edge(4,5). edge(5,1).
col(r). col(g). col(b).
{color(X,C)} :- node(X), col(C).
:- color(X,C), color(X,D), C < D.
colored(X) :- color(X,C).
:- node(X), not colored(X).
:- edge(X,Y), color(X,C), color(Y,C).
#show color/2.
