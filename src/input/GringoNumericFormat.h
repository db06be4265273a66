#ifndef DORV_GRINGONUMERICFORMAT_H
#define DORV_GRINGONUMERICFORMAT_H

class Solver;

// Placeholder until the ground-program reader is in place.
class GringoNumericFormat
{
public:
    explicit GringoNumericFormat(Solver& solver) : solver(solver) {}
    void parse();

private:
    Solver& solver;
};

#endif
