% a stratified program: exactly one answer set
p(1..6).
even(X) :- p(X), X \ 2 == 0.
odd(X) :- p(X), not even(X).
big(X) :- odd(X), X > 2.
small(X) :- p(X), not big(X).
