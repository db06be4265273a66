% The combined configuration problem for --heuristic-ccp=MODE: the vertices
% of a small directed graph get one of two colours (joined vertices differ)
% and, within their colour, one of two bins of capacity 4 that their sizes
% must respect; besides, each border element selects one edge matching to an
% area.  The heuristic reads vertex(V), edge(A,B), size(V,S),
% vertex_color(V,K), vertex_bin(V,B), bin(K,B,V), area(A), borderelement(E),
% edge_matching_selected(A,E), nrofcolors(N), nrofbins(N) and maxbinsize(N).
vertex(1..4). colour(1..2). binno(1..2).
nrofcolors(2). nrofbins(2). maxbinsize(4).
edge(1,2). edge(2,3). edge(1,4).
size(1,2). size(2,3). size(3,1). size(4,2).
area(a0;a1). borderelement(e0;e1).
cand(a0,e0). cand(a1,e0). cand(a0,e1).

1 { vertex_color(V,K) : colour(K) } 1 :- vertex(V).
:- edge(A,B), vertex_color(A,K), vertex_color(B,K).
1 { vertex_bin(V,B) : binno(B) } 1 :- vertex(V).
bin(K,B,V) :- vertex_color(V,K), vertex_bin(V,B).
:- colour(K), binno(B), #sum { S,V : bin(K,B,V), size(V,S) } > 4.
1 { edge_matching_selected(A,E) : cand(A,E) } 1 :- borderelement(E).
