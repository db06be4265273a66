#include "heuristic/domain/CombinedHeuristic.h"

#include "heuristic/domain/HeuristicFactories.h"
#include "heuristic/domain/HeuristicUtil.h"
#include "heuristic/domain/MinisatHeuristic.h"

CombinedHeuristic::CombinedHeuristic(Solver& s, unsigned m, unsigned t, bool c)
    // Both clocks start with the heuristic and again when a ground program has
    // been read: DIMACS input sends no end of parsing, and times counted from
    // the clock's zero would be the seconds since the epoch.
    : Heuristic(s), index(0), threshold(t), mode(m), thresholdReached(0), cyclic(c), memberStart(Clock::now()),
      solvingStart(memberStart),
      fallback(new domain::MinisatHeuristic(s))
{
}

CombinedHeuristic::~CombinedHeuristic()
{
    delete fallback;
    for(Heuristic* h : heuristics) delete h;
}

bool CombinedHeuristic::addHeuristic(std::string name)
{
    for(char& ch : name) ch = HeuristicUtil::tolower(ch);
    if(name == "pup")
        return addHeuristic(PUP_HEURISTIC_NAME, createPUPHeuristic(solver, false, false, true, false));
    if(name == "colouring")
        return addHeuristic(COLOURING_HEURISTIC_NAME, createColouringHeuristic(solver));
    if(name == "binpacking")
        return addHeuristic(BINPACKING_HEURISTIC_NAME, createBinPackingHeuristic(solver));
    if(name == "ccp")
        return addHeuristic(CCP_HEURISTIC_NAME, createCCPHeuristic(solver, true, false));
    return false;
}

bool CombinedHeuristic::addHeuristic(const std::string& name, Heuristic* heuristic)
{
    heuristics.push_back(heuristic);
    names.push_back(name);
    return true;
}

void CombinedHeuristic::onNewVariable(Var v)
{
    fallback->onNewVariable(v);
    for(Heuristic* h : heuristics) h->onNewVariable(v);
}

void CombinedHeuristic::onNewVariableRuntime(Var v)
{
    fallback->onNewVariableRuntime(v);
    for(Heuristic* h : heuristics) h->onNewVariableRuntime(v);
}

void CombinedHeuristic::onUnrollingVariable(Var v)
{
    fallback->onUnrollingVariable(v);
    for(Heuristic* h : heuristics) h->onUnrollingVariable(v);
}

void CombinedHeuristic::simplifyVariablesAtLevelZero()
{
    fallback->simplifyVariablesAtLevelZero();
    for(Heuristic* h : heuristics) h->simplifyVariablesAtLevelZero();
}

// Members can judge their input only after their own onFinishedParsing, so isInputCorrect follows
// those calls. The clocks start last, which keeps parsing time out of the first member's share.
void CombinedHeuristic::onFinishedParsing()
{
    fallback->onFinishedParsing();
    for(Heuristic* h : heuristics) h->onFinishedParsing();
    isInputCorrect();
    solvingStart = Clock::now();
    memberStart = Clock::now();
}

// The fallback hears this event even while a member decides, so it has seen the earlier conflicts
// when it takes over. Members not in charge hear nothing.
void CombinedHeuristic::onLiteralInvolvedInConflict(Literal l)
{
    if(inMember()) heuristics[index]->onLiteralInvolvedInConflict(l);
    fallback->onLiteralInvolvedInConflict(l);
}

void CombinedHeuristic::incrementHeuristicValues(Var v)
{
    if(inMember()) heuristics[index]->incrementHeuristicValues(v);
    fallback->incrementHeuristicValues(v);
}

void CombinedHeuristic::conflictOccurred()
{
    if(inMember()) heuristics[index]->conflictOccurred();
    else fallback->conflictOccurred();
}

unsigned CombinedHeuristic::getTreshold()
{
    return inMember() ? heuristics[index]->getTreshold() : fallback->getTreshold();
}

void CombinedHeuristic::onFinishedSolving(bool fromSolver)
{
    fallback->onFinishedSolving(fromSolver);
    for(Heuristic* h : heuristics) h->onFinishedSolving(fromSolver);
    double seconds = std::chrono::duration<double>(Clock::now() - solvingStart).count();
    StatisticsLine(solver) << "solving time: " << seconds;
    StatisticsLine(solver) << "fallback to minisat: " << (inMember() ? "no" : "yes");
    StatisticsLine(solver) << "treshold reached: " << thresholdReached << " times ";
}

bool CombinedHeuristic::isInputCorrect()
{
    bool correct = true;
    unsigned i = 0;
    while(i < heuristics.size()) {
        if(heuristics[i]->isInputCorrect()) {
            ++i;
            continue;
        }
        StatisticsLine(solver) << names[i] << StatisticsLine::NOT_USED;
        delete heuristics[i];
        heuristics.erase(heuristics.begin() + i);
        names.erase(names.begin() + i);
        correct = false;
    }
    return correct;
}

bool CombinedHeuristic::memberHasRunOut()
{
    if(mode == 0) return false;
    if(mode == 2) {
        double seconds = std::chrono::duration<double>(Clock::now() - memberStart).count();
        return seconds > threshold;
    }
    // The comparison is strict: with threshold 100, a counter of 100 keeps the member and 101 ends
    // its turn. The fallback's counter is tested the same way when it is in charge.
    return getTreshold() > threshold;
}

// The old member must get onFinishedSolving(false) before index moves. With two members, a cyclic
// chain runs 0, 1, 2 (the fallback), then 0 again, resetting each member it enters; otherwise
// index only grows and the fallback keeps deciding.
void CombinedHeuristic::switchMember()
{
    bool wasMember = inMember();
    if(wasMember) ++thresholdReached;
    memberStart = Clock::now();
    if(wasMember) heuristics[index]->onFinishedSolving(false);
    if(cyclic) {
        index = wasMember ? index + 1 : 0;
        if(inMember()) heuristics[index]->reset();
    }
    else
        ++index;
}

Literal CombinedHeuristic::makeAChoiceProtected()
{
    if(memberHasRunOut()) switchMember();
    // A null answer passes the same decision on to the next member at once. In mode 0 this is the
    // only way index moves, so even a cyclic chain then stays with the fallback.
    while(inMember()) {
        Literal choice = heuristics[index]->makeAChoice();
        if(choice != Literal::null) return choice;
        ++index;
    }
    return fallback->makeAChoice();
}
