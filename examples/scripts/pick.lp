% Any choice of items, where each item that is picked needs a picked
% neighbour.  Used with the plug-in at_most_k.py, which lets at most two
% pick/1 atoms be true: as if the program had the constraint
%   :- 3 { pick(X) : item(X) }.
item(1..5).
{ pick(X) } :- item(X).
:- pick(X), not pick(X-1), not pick(X+1).
