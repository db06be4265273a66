% Partner units for --heuristic-pup=MODE: four zones and four sensors, joined
% in a ring, placed on three units.  A unit holds at most maxElements(2)
% zones and as many sensors and has at most maxPU(2) partner units (units
% that hold a zone and a sensor joined by an edge).  The heuristic reads
% zone(Z), sensor(S), zone2sensor(Z,S), comUnit(U), unit2zone(U,Z),
% unit2sensor(U,S), partnerunits(U,P), maxElements(N), maxPU(N) and lower(N);
% names of zones, sensors and units are numbers.
zone(1..4). sensor(1..4). comUnit(1..3).
zone2sensor(1,1). zone2sensor(1,2). zone2sensor(2,2). zone2sensor(2,3).
zone2sensor(3,3). zone2sensor(3,4). zone2sensor(4,4). zone2sensor(4,1).
maxElements(2). maxPU(2). lower(2).

1 { unit2zone(U,Z) : comUnit(U) } 1 :- zone(Z).
1 { unit2sensor(U,S) : comUnit(U) } 1 :- sensor(S).
:- comUnit(U), maxElements(M), #count { Z : unit2zone(U,Z) } > M.
:- comUnit(U), maxElements(M), #count { S : unit2sensor(U,S) } > M.
partnerunits(U,P) :- unit2zone(U,Z), zone2sensor(Z,S), unit2sensor(P,S), U != P.
partnerunits(U,P) :- partnerunits(P,U).
:- comUnit(U), maxPU(M), #count { P : partnerunits(U,P) } > M.
