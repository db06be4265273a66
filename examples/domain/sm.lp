% Stable marriage for --heuristic-sm: three men and three women, each giving
% every person of the other side a score (higher is better).  The heuristic
% reads manAssignsScore(Man,Woman,Score), womanAssignsScore(Woman,Man,Score)
% and match(Man,Woman); a person's name is one letter and a number from 1
% (m1, w2), the number giving the person's place.
man(m1;m2;m3). woman(w1;w2;w3).
manAssignsScore(m1,w1,3). manAssignsScore(m1,w2,2). manAssignsScore(m1,w3,1).
manAssignsScore(m2,w1,3). manAssignsScore(m2,w2,1). manAssignsScore(m2,w3,2).
manAssignsScore(m3,w1,2). manAssignsScore(m3,w2,3). manAssignsScore(m3,w3,1).
womanAssignsScore(w1,m1,1). womanAssignsScore(w1,m2,3). womanAssignsScore(w1,m3,2).
womanAssignsScore(w2,m1,3). womanAssignsScore(w2,m2,2). womanAssignsScore(w2,m3,1).
womanAssignsScore(w3,m1,2). womanAssignsScore(w3,m2,1). womanAssignsScore(w3,m3,3).

1 { match(M,W) : woman(W) } 1 :- man(M).
1 { match(M,W) : man(M) } 1 :- woman(W).
% No blocking pair: a man and a woman who both prefer each other to their partners.
:- man(M), woman(W), not match(M,W),
   match(M,W1), manAssignsScore(M,W,S), manAssignsScore(M,W1,S1), S > S1,
   match(M1,W), womanAssignsScore(W,M,T), womanAssignsScore(W,M1,T1), T > T1.
