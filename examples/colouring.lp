% Three-colouring of a small graph: every answer set is one colouring.
node(1..4).
edge(1,2). edge(2,3). edge(3,4). edge(4,1). edge(1,3).
colour(red;green;blue).
1 { assign(N,C) : colour(C) } 1 :- node(N).
:- edge(X,Y), assign(X,C), assign(Y,C).
#show assign/2.
