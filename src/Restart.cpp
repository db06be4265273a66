#include "Restart.h"
#include <cmath>
#include "util/Schedules.h"

Restart::Restart(unsigned t, bool luby)
    : nextRestartValue(dorv::schedules().restartUnit != 0 ? dorv::schedules().restartUnit : t), conflictsCount(0),
      threshold(nextRestartValue), numberOfRestarts(0),
    restartBase(1.0), restartIncrement(2.0), lubyRestarts(luby)
{
}

bool Restart::hasToRestart()
{
    if(++conflictsCount != nextRestartValue) return false;
    computeNextRestartValue();
    return true;
}

void Restart::computeNextRestartValue()
{
    ++numberOfRestarts;
    restartBase = lubyRestarts ? luby(restartIncrement, numberOfRestarts) : std::pow(restartIncrement, numberOfRestarts);
    nextRestartValue = (unsigned)(threshold * restartBase);
}

double Restart::luby(double y, int x)
{
    // Finds the complete block containing x, then descends into smaller ones. For y = 2, x = 0 to
    // 6 gives 1, 1, 2, 1, 1, 2, 4.
    int size = 1;
    int seq = 0;
    while(size < x + 1) { seq++; size = 2 * size + 1; }
    while(size - 1 != x) {
        size = (size - 1) >> 1;
        seq--;
        x = x % size;
    }
    return std::pow(y, seq);
}
