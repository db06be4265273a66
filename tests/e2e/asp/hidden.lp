% hidden atoms take part in the search but are not printed; two answer sets
% that differ only in hidden atoms print alike
{p(1..3)}.
q(X) :- p(X), not p(X+1).
r :- q(2).
#show r/0.
#show q/1.
