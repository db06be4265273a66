#ifndef DORV_DOMAIN_STABLEMARRIAGEHEURISTIC_H
#define DORV_DOMAIN_STABLEMARRIAGEHEURISTIC_H

#include <chrono>
#include <map>
#include <string>
#include <vector>
#include "heuristic/domain/Heuristic.h"
#include "heuristic/domain/HeuristicUtil.h"

namespace domain {
class MinisatHeuristic;
}

// Decision heuristic for stable marriage with scores: n men and n women, each
// scoring every person of the other side (higher is better), and one match
// atom per (man, woman) pair.
//
// Atoms read from the symbol table once parsing ends (names without blanks):
//   manAssignsScore(M,W,S)  womanAssignsScore(W,M,S)  match(M,W)
// A person's name is one character followed by its number (m1, w3, ...),
// numbered from 1; scores are numbers in C notation.
//
// A randomised local search looks for a stable matching: it starts from the
// pairs the engine has fixed, completes the rest at random, then removes
// blocking pairs one swap at a time, either a random one or the best move of
// a small neighbourhood.  The match atoms of the matching found are decided
// true one after the other; when they are used up an activity heuristic it
// owns decides.  The search runs at the first decision and again once
// restartSeconds have passed since the last one.  The random generator is
// seeded with the time of construction in seconds.
class StableMarriageHeuristic : public Heuristic
{
public:
    struct Person
    {
        std::string name;
        // The number after the first character of the name, minus 1.
        unsigned id = 0;
        // Score for each person of the other side, by name.
        std::map<std::string, int> scores;
        Person* partner = nullptr;
    };

    struct Match
    {
        Var variable = 0;
        unsigned manId = 0;
        unsigned womanId = 0;
        Person* man = nullptr;
        Person* woman = nullptr;
        bool inMatching = false;
        // The engine had assigned the atom when the matching was last built.
        bool assigned = false;
    };

    StableMarriageHeuristic(Solver& s, float pRandom, unsigned maxSteps, unsigned restartSeconds,
                            unsigned neighbourhoodSeconds);
    ~StableMarriageHeuristic() override;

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
    bool isInputCorrect() override { return inputCorrect; }
    bool isCoherent() override { return true; }
    void reset() override;

    void processVariable(Var v);
    void initData();
    // Every pair the engine has set true, the other persons paired at random.
    void createFullAssignment();
    bool getBlockingPaths(std::vector<Match*>* out, bool filter);
    void removeDominatedPaths(std::vector<Match*> pairs, std::vector<Match*>* out);
    bool getBestPathFromNeighbourhood(Match** out);
    unsigned getBlockingPathsSampling(std::vector<Match*> pairs);
    // Swaps the blocking pair into the matching.
    void removeBlockingPath(Match* pair);
    static bool compareMatchesASC(const Match& a, const Match& b);

    // Whether the local search can run: n men and n women numbered 1 to n,
    // every match atom and every score.
    bool isSearchable() const { return searchable; }
    const std::vector<Match*>& getSuggestions() const { return suggestions; }

    std::vector<Var> variables;
    std::vector<Person> men;
    std::vector<Person> women;
    std::vector<Match> matches;
    std::vector<std::vector<Match*> > matchTable;
    std::vector<Match*> suggestions;
    std::chrono::system_clock::time_point searchStart;
    domain::MinisatHeuristic* inner;
    float pRandom;
    unsigned steps;
    unsigned maxSteps;
    unsigned restartSeconds;
    unsigned neighbourhoodSeconds;
    unsigned personCount;
    bool inputCorrect;
    InputCheck check{"stable marriage heuristic"};
    unsigned cursor;
    bool searchDue;
    bool menFirst;

protected:
    Literal makeAChoiceProtected() override;

private:
    bool isBlockingPair(const Match* pair) const;
    Match* matchOf(const Person* man, const Person* woman) const;
    int manScore(const Person* man, const Person* woman) const;
    int womanScore(const Person* woman, const Person* man) const;
    void runLocalSearch();
    bool checkData();

    bool searchable;
    // Scores by ids, filled from the persons' score maps.
    std::vector<std::vector<int> > manScores;
    std::vector<std::vector<int> > womanScores;
};

#endif
