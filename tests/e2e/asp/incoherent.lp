a. b :- a. :- b.
