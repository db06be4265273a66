#ifndef DORV_RESTART_H
#define DORV_RESTART_H

// Restart schedule of the minisat policy: Luby (or geometric) multiples of a
// threshold, counted in propagation fixpoints above level 0.
class Restart
{
public:
    Restart(unsigned threshold, bool luby);

    // Counts one fixpoint; true when the schedule says restart (the next
    // restart point is then computed).
    bool hasToRestart();
    void onRestart() { conflictsCount = 0; }
    static double luby(double y, int x);
    void computeNextRestartValue();

    unsigned nextRestartValue;
    unsigned conflictsCount;
    unsigned threshold;
    unsigned numberOfRestarts;
    double restartBase;
    double restartIncrement;
    bool lubyRestarts;
};

#endif
