% Bin packing for --heuristic-binpacking: five items into two bins of
% capacity 10.  The heuristic reads size(Item,Size), nrofbins(N),
% maxbinsize(C) and the placement atoms vertex_bin(Item,Bin), and places the
% items largest first, each into the first bin that still has room.
item(a;b;c;d;e).
size(a,6). size(b,5). size(c,4). size(d,3). size(e,2).
bin(b1;b2).
nrofbins(2). maxbinsize(10).

1 { vertex_bin(I,B) : bin(B) } 1 :- item(I).
:- bin(B), #sum { S,I : vertex_bin(I,B), size(I,S) } > 10.
