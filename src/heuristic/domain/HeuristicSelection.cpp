// Choosing the decision heuristic of dorv-domain from its options.
//
// How the problem-specific heuristics plug in
// -------------------------------------------
// Each problem-specific heuristic (bin packing, colouring, combined
// configuration, partner units, stable marriage) lives in its own files in
// this folder and provides the builder declared for it in
// HeuristicFactories.h, e.g.
//
//     Heuristic* createColouringHeuristic(Solver& solver)
//     { return new ColouringHeuristic(solver); }
//
// defined in ColouringHeuristic.cpp.  Until a heuristic exists, a stand-in
// builder in Pending<Name>Heuristic.cpp (one file per heuristic) returns the
// activity heuristic.  A heuristic that lands deletes its Pending file and
// defines the builder itself; nothing else here changes, because this file,
// CombinedHeuristic::addHeuristic and the tests only use the builders.
#include "heuristic/domain/HeuristicSelection.h"

#include "DorvFacade.h"
#include "heuristic/domain/CombinedHeuristic.h"
#include "heuristic/domain/HeuristicBinding.h"
#include "heuristic/domain/HeuristicFactories.h"
#include "heuristic/domain/HeuristicUtil.h"
#include "heuristic/domain/MinisatHeuristic.h"
#include "util/ErrorMessage.h"

namespace domain {

namespace {

// The messages about a rejected list wait until the input's first character
// has chosen the output form (see printSelectionMessages).
std::vector<std::string> selectionMessages;

}

void printSelectionMessages(const Solver& solver)
{
    for (const std::string& message : selectionMessages)
        StatisticsLine(solver) << message;
    selectionMessages.clear();
}

void installHeuristic(Solver& solver, Heuristic* heuristic, const char* name)
{
    solver.setChoiceHeuristic(new HeuristicBinding(solver, heuristic, name));
}

Heuristic* installedHeuristic(Solver& solver)
{
    HeuristicBinding* binding = dynamic_cast<HeuristicBinding*>(solver.getChoiceHeuristic());
    return binding != nullptr ? &binding->getHeuristic() : nullptr;
}

void splitHeuristicList(const std::string& list, std::vector<std::string>& pieces)
{
    std::string piece;
    for (char c : list) {
        if (c == ';') {
            pieces.push_back(piece);
            piece.clear();
        }
        else
            piece += c;
    }
    pieces.push_back(piece);
}

CombinedHeuristic* combinedHeuristicFromList(Solver& solver, const std::string& list)
{
    CombinedHeuristic* combined = new CombinedHeuristic(solver, 1, 100, false);
    std::vector<std::string> pieces;
    splitHeuristicList(list, pieces);
    bool accepted = true;
    for (const std::string& piece : pieces) {
        if (!combined->addHeuristic(piece)) {
            selectionMessages.push_back("Can not find heuristic " + piece);
            accepted = false;
        }
    }
    if (accepted)
        return combined;
    selectionMessages.push_back("Can not use combined heuristic - using Minisat");
    delete combined;
    return nullptr;
}

namespace {

[[noreturn]] void invalidValue(const char* message)
{
    ErrorMessage::errorGeneric(message);
}

CombinedHeuristic* withFallback(Solver& solver, const char* name)
{
    CombinedHeuristic* combined = new CombinedHeuristic(solver, 0, 100, false);
    combined->addHeuristic(name);
    return combined;
}

Heuristic* pupHeuristic(Solver& solver, const std::string& option)
{
    if (option == "QUICKPUP")
        return createPUPHeuristic(solver, true, false, false, false);
    if (option == "QUICKPUP*")
        return createPUPHeuristic(solver, false, true, false, false);
    if (option == "PRED*")
        return createPUPHeuristic(solver, false, false, true, true);
    if (option == "PRED")
        return createPUPHeuristic(solver, false, false, true, false);
    invalidValue("Invalid value for PUP heuristic option. Use QUICKPUP, QUICKPUP*, PRED or PRED*");
}

Heuristic* ccpHeuristic(Solver& solver, const std::string& option)
{
    bool orderFromSources;
    bool matchingFirst;
    bool cyclic = false;
    if (option == "A1A2") {
        orderFromSources = false;
        matchingFirst = true;
    }
    else if (option == "A2F") {
        orderFromSources = false;
        matchingFirst = false;
    }
    else if (option == "A2FO" || option == "A2AFO") {
        orderFromSources = true;
        matchingFirst = false;
        cyclic = option == "A2AFO";
    }
    else
        invalidValue("Invalid value for CPP heuristic option. Use A1A2, A2F, A2FO or A2AFO");
    CombinedHeuristic* combined = new CombinedHeuristic(solver, 2, 10, cyclic);
    combined->addHeuristic(CCP_HEURISTIC_NAME, createCCPHeuristic(solver, orderFromSources, matchingFirst));
    return combined;
}

}

void setDecisionPolicy(DorvFacade& facade, unsigned policy, const std::string& heuristicOption,
                       bool heuristicFallback)
{
    Solver& solver = facade.getSolver();
    Heuristic* heuristic = nullptr;
    // A problem heuristic used alone says, as a member of a chain does, when
    // the input lacks its atoms.
    const char* alone = nullptr;
    switch (policy) {
        case POLICY_MINISAT:
            heuristic = new MinisatHeuristic(solver);
            solver.setMinisatHeuristic();
            break;
        case POLICY_PUP:
            heuristic = heuristicFallback ? withFallback(solver, "pup") : pupHeuristic(solver, heuristicOption);
            alone = heuristicFallback ? nullptr : PUP_HEURISTIC_NAME;
            break;
        case POLICY_COLOURING:
            heuristic = heuristicFallback ? withFallback(solver, "colouring") : createColouringHeuristic(solver);
            alone = heuristicFallback ? nullptr : COLOURING_HEURISTIC_NAME;
            break;
        case POLICY_BINPACKING:
            heuristic = heuristicFallback ? withFallback(solver, "binpacking") : createBinPackingHeuristic(solver);
            alone = heuristicFallback ? nullptr : BINPACKING_HEURISTIC_NAME;
            break;
        case POLICY_COMBINED:
            heuristic = combinedHeuristicFromList(solver, heuristicOption);
            if (heuristic == nullptr)
                heuristic = new MinisatHeuristic(solver);
            solver.setMinisatHeuristic();
            break;
        case POLICY_CCP:
            heuristic = ccpHeuristic(solver, heuristicOption);
            break;
        case POLICY_SM:
            heuristic = createStableMarriageHeuristic(solver, 0.4f, 500, 15, 5);
            alone = SM_HEURISTIC_NAME;
            break;
        default:
            return;  // the solver's own activity heuristic stays
    }
    installHeuristic(solver, heuristic, alone);
}

}
