% Minimum-weight vertex cover: an optimization program.
node(1..5).
weight(1,3). weight(2,1). weight(3,4). weight(4,1). weight(5,2).
edge(1,2). edge(2,3). edge(3,4). edge(4,5). edge(5,1). edge(2,4).
{ in(N) } :- node(N).
:- edge(X,Y), not in(X), not in(Y).
#minimize { W,N : in(N), weight(N,W) }.
#show in/1.
