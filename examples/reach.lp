% Reachability over a cycle of choosable edges: a non-tight program.
node(1..4).
{ edge(1,2); edge(2,3); edge(3,1); edge(3,4) }.
reach(1).
reach(Y) :- reach(X), edge(X,Y).
:- not reach(4).
#show reach/1.
#show edge/2.
