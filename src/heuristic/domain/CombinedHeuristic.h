#ifndef DORV_DOMAIN_COMBINEDHEURISTIC_H
#define DORV_DOMAIN_COMBINEDHEURISTIC_H

#include <chrono>
#include <string>
#include <vector>
#include "heuristic/domain/Heuristic.h"

namespace domain { class MinisatHeuristic; }

// A chain of heuristics: the members are asked one after the other, and an
// activity heuristic of its own decides once they are exhausted.
//   mode 0: a member is left only when it answers Literal::null;
//   mode 2: also when it has been in charge for more than threshold seconds;
//   other modes: also when its getTreshold() exceeds threshold.
// In cyclic mode the chain starts again with the first member after the
// fallback.  The combined heuristic owns its members and its fallback.
class CombinedHeuristic : public Heuristic
{
public:
    typedef std::chrono::system_clock Clock;

    CombinedHeuristic(Solver& s, unsigned mode, unsigned threshold, bool cyclic);
    ~CombinedHeuristic() override;

    // "pup", "colouring", "binpacking" or "ccp", in any case; false (and
    // nothing added) for any other name.
    bool addHeuristic(std::string name);
    // Takes ownership of heuristic; always true.
    bool addHeuristic(const std::string& name, Heuristic* heuristic);

    void onNewVariable(Var v) override;
    void onNewVariableRuntime(Var v) override;
    void onFinishedParsing() override;
    void onLiteralInvolvedInConflict(Literal l) override;
    void onUnrollingVariable(Var v) override;
    void incrementHeuristicValues(Var v) override;
    void simplifyVariablesAtLevelZero() override;
    void conflictOccurred() override;
    unsigned getTreshold() override;
    void onFinishedSolving(bool fromSolver) override;
    // Removes (and deletes) the members that report wrong input; true when
    // none was removed.
    bool isInputCorrect() override;
    bool isCoherent() override { return true; }
    void reset() override {}

    unsigned numberOfHeuristics() const { return heuristics.size(); }
    Heuristic* getHeuristic(unsigned i) const { return heuristics[i]; }
    const std::string& getHeuristicName(unsigned i) const { return names[i]; }
    unsigned getIndex() const { return index; }
    unsigned getThresholdReached() const { return thresholdReached; }
    domain::MinisatHeuristic& getFallback() { return *fallback; }

protected:
    Literal makeAChoiceProtected() override;

private:
    bool inMember() const { return index < heuristics.size(); }
    bool memberHasRunOut();
    void switchMember();

    unsigned index;
    unsigned threshold;
    unsigned mode;
    unsigned thresholdReached;
    bool cyclic;
    Clock::time_point memberStart;
    Clock::time_point solvingStart;
    domain::MinisatHeuristic* fallback;
    std::vector<Heuristic*> heuristics;
    std::vector<std::string> names;
};

#endif
