% even loop whose both answer sets are cut off
a :- not b. b :- not a. :- a. :- b.
