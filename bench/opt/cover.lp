% Weighted vertex cover with a second, lower-priority goal: among the
% cheapest covers, take as few edges with both ends in the cover as possible.
{ in(X) } :- node(X).
:- edge(X,Y), not in(X), not in(Y).
#minimize { C@2,X : in(X), cost(X,C) }.
#minimize { 1@1,X,Y : in(X), in(Y), edge(X,Y) }.
