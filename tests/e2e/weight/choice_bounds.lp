% Choice rules with bounds: heads of weight constraints.
1 {a; b; c} 2.
{d; e; f} = 2 :- a.
2 {g; h; not a} :- not b.
