% facts, chains, negation and even loops through negation
a. b :- a. c :- b, not d. d :- not c.
e :- not f. f :- not e. g :- e, c. h :- g, not a.
