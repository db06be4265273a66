% Graph colouring for --heuristic-colouring: a wheel of four vertices around
% a hub, three colours.  The heuristic reads chosenColour(Vertex,Colour),
% degree(Vertex,D), link(A,B) and nrofcolors(N), and colours the vertices of
% highest degree first, each with the colour left open the least.
node(hub;1..4).
edge(1,2). edge(2,3). edge(3,4). edge(4,1).
edge(hub,1..4).
col(red;green;blue).
nrofcolors(3).

link(X,Y) :- edge(X,Y).
degree(X,D) :- node(X), D = #count { Y : edge(X,Y) ; Y : edge(Y,X) }.
1 { chosenColour(X,C) : col(C) } 1 :- node(X).
:- link(X,Y), chosenColour(X,C), chosenColour(Y,C).
