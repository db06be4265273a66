% The completion of a head is added clause by clause at level 0, and the
% head can be decided by the propagation of one of them: the remaining
% binary clauses are then unit (the head true) or satisfied (false).  The
% bounded choice over an aggregate and the disjunction with a repeated head
% atom lost two answer sets and crashed with --forward-partialchecks.
1 {a2; a1; a3} 2 :- 0 <= #count{1: a0; 0: not a1; 3: not a0} <= 2.
a0 | a3 | a3.
