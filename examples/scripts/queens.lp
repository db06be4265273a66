% Five queens on a 5x5 board, none attacking another: ten answer sets.
% Used with the heuristic module predicate_first.py.
row(1..5). col(1..5).
1 { queen(R,C) : col(C) } 1 :- row(R).
:- col(C), 2 { queen(R,C) : row(R) }.
:- queen(R,C), queen(R2,C2), R < R2, R2 - R = |C2 - C|.
