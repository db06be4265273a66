/*
 * Turns the solver's match and score atoms into a marriage instance, searches it for a stable
 * matching and offers the pairs found as decisions. Variables are only collected while parsing
 * runs; when it ends their names are read into persons and matches, which are then linked, sorted
 * and checked. At decision time a due search rebuilds the matching from the solver's current
 * assignment and improves it by swaps, and the owned activity heuristic decides once the
 * suggestions run out. Persons and matches point at each other and the table points into the match
 * vector, so none of these vectors may grow or be reordered after setup.
 */
#include "heuristic/domain/StableMarriageHeuristic.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "Solver.h"
#include "heuristic/domain/HeuristicFactories.h"
#include "heuristic/domain/HeuristicUtil.h"
#include "heuristic/domain/MinisatHeuristic.h"
#include "util/VariableNames.h"

Heuristic* createStableMarriageHeuristic(Solver& solver, float pRandom, unsigned maxSteps, unsigned restartSeconds,
                                         unsigned neighbourhoodSeconds)
{
    // Three of the parameters are plain unsigned values, so the compiler would not notice if two
    // of them changed places.
    return new StableMarriageHeuristic(solver, pRandom, maxSteps, restartSeconds, neighbourhoodSeconds);
}

namespace {

bool startsWith(const std::string& name, const char* prefix)
{
    // A name shorter than the prefix compares unequal, so short and empty names need no separate
    // check.
    return name.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The number after the first character of a person's name, minus 1.
unsigned personId(const std::string& name)
{
    const char* digits = name.empty() ? name.c_str() : name.c_str() + 1;
    // Base 0 accepts C notation: m3 gives 2, while m010 is read as octal 8 and gives 7. A name
    // without a number, or with number 0, wraps to the largest unsigned value, which checkData
    // later rejects as an id.
    return static_cast<unsigned>(std::strtoul(digits, nullptr, 0)) - 1;
}

double secondsSince(std::chrono::system_clock::time_point start)
{
    // Dividing the nanosecond count by a double keeps fractions, so 1.5 seconds is not cut to 1
    // before it is compared with a limit.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now() - start).count()
           / 1e9;
}

void addScore(std::vector<StableMarriageHeuristic::Person>& persons, const std::string& name,
              const std::string& other, int score)
{
    for (StableMarriageHeuristic::Person& person : persons) {
        if (person.name == name) {
            // emplace leaves an existing entry alone, so if the same pair is scored twice the
            // first score read counts.
            person.scores.emplace(other, score);
            return;
        }
    }
    StableMarriageHeuristic::Person person;
    person.name = name;
    person.id = personId(name);
    person.scores.emplace(other, score);
    // Growing the vector can move the persons already in it. Pointers to persons are therefore
    // taken only in initData, after the last atom has been read.
    persons.push_back(person);
}

}

// searchDue starts true so that the first decision runs a search, and searchable stays false until
// checkData has accepted the input.
StableMarriageHeuristic::StableMarriageHeuristic(Solver& s, float pRandom_, unsigned maxSteps_,
                                                 unsigned restartSeconds_, unsigned neighbourhoodSeconds_)
    : Heuristic(s), searchStart(), inner(new domain::MinisatHeuristic(s)), pRandom(pRandom_), steps(0),
      maxSteps(maxSteps_), restartSeconds(restartSeconds_), neighbourhoodSeconds(neighbourhoodSeconds_),
      personCount(0), inputCorrect(true), cursor(0), searchDue(true), menFirst(true), searchable(false)
{
    // This seeds the process-wide generator behind every std::rand call below, so runs started in
    // different seconds can take different moves.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

StableMarriageHeuristic::~StableMarriageHeuristic()
{
    delete inner;
}

void StableMarriageHeuristic::onNewVariable(Var v)
{
    // The variable is only remembered here; its name is read in onFinishedParsing.
    variables.push_back(v);
    inner->onNewVariable(v);
}

// This call and the ones below keep the activity heuristic up to date even while suggestions are
// being decided, because it may have to take over at any decision.
void StableMarriageHeuristic::onNewVariableRuntime(Var v) { inner->onNewVariableRuntime(v); }
void StableMarriageHeuristic::onLiteralInvolvedInConflict(Literal l) { inner->onLiteralInvolvedInConflict(l); }
void StableMarriageHeuristic::onUnrollingVariable(Var v) { inner->onUnrollingVariable(v); }
void StableMarriageHeuristic::incrementHeuristicValues(Var v) { inner->incrementHeuristicValues(v); }
void StableMarriageHeuristic::simplifyVariablesAtLevelZero() { inner->simplifyVariablesAtLevelZero(); }
void StableMarriageHeuristic::conflictOccurred() { inner->conflictOccurred(); }
unsigned StableMarriageHeuristic::getTreshold() { return inner->getTreshold(); }
void StableMarriageHeuristic::onFinishedSolving(bool fromSolver) { inner->onFinishedSolving(fromSolver); }
void StableMarriageHeuristic::reset() { inner->reset(); }

void StableMarriageHeuristic::onFinishedParsing()
{
    inner->onFinishedParsing();
    for (Var v : variables)
        if (!VariableNames::isHidden(v))
            processVariable(v);
    initData();
    // This asks only whether both sides have persons. An incomplete instance still counts as
    // correct input and merely goes without the local search.
    inputCorrect = !men.empty() && !women.empty();
    // Persons whose atoms do not make a full instance: the local search is
    // never run and the activity heuristic decides alone.
    if (inputCorrect && !searchable) {
        check.reject("the atoms do not give n men and n women numbered 1 to n with one match atom and two scores "
                     "for every pair");
        check.report();
    }
}

void StableMarriageHeuristic::processVariable(Var v)
{
    std::string name = HeuristicUtil::removeBlanks(VariableNames::getName(v));
    std::string a;
    std::string b;
    std::string c;
    // The opening bracket in the prefix keeps out longer predicate names that start the same way.
    // For manAssignsScore(m1,w2,5), the man m1 stores 5 under w2.
    if (startsWith(name, "manAssignsScore(")) {
        HeuristicUtil::getName(name, &a, &b, &c);
        addScore(men, a, b, static_cast<int>(std::strtoul(c.c_str(), nullptr, 0)));
    }
    else if (startsWith(name, "womanAssignsScore(")) {
        HeuristicUtil::getName(name, &a, &b, &c);
        addScore(women, a, b, static_cast<int>(std::strtoul(c.c_str(), nullptr, 0)));
    }
    else if (startsWith(name, "match(")) {
        HeuristicUtil::getName(name, &a, &b);
        Match match;
        // man and woman stay null until initData links them; match(m1,w2) gets the ids 0 and 1
        // here.
        match.variable = v;
        match.manId = personId(a);
        match.womanId = personId(b);
        matches.push_back(match);
    }
}

void StableMarriageHeuristic::initData()
{
    personCount = static_cast<unsigned>(men.size());
    const size_t n = personCount;
    // The first match atom of each (man, woman) pair.
    std::map<std::pair<unsigned, unsigned>, Match*> firstMatch;
    // Later duplicates of a pair are not entered, so they keep null persons and checkData turns
    // the instance down.
    for (Match& match : matches)
        firstMatch.emplace(std::make_pair(match.manId, match.womanId), &match);
    for (Person& man : men) {
        // The women are bounded separately because the two sides have not yet been checked for
        // equal size.
        for (size_t w = 0; w < n && w < women.size(); ++w) {
            Person& woman = women[w];
            auto found = firstMatch.find(std::make_pair(man.id, woman.id));
            if (found != firstMatch.end()) {
                found->second->man = &man;
                found->second->woman = &woman;
            }
        }
    }
    // Sorting moves the Match objects, so pointers to them, including those in firstMatch, no
    // longer identify the same pair afterwards. The table is built after this step for that
    // reason. The person pointers inside each match move along with it.
    std::stable_sort(matches.begin(), matches.end(), compareMatchesASC);
    searchable = checkData();
    if (!searchable)
        return;
    // Row m, column w refers to sorted element m * n + w: with n = 3, man 1 and woman 2 are at
    // index 5. For rejected input the table stays empty and must not be indexed.
    matchTable.assign(n, std::vector<Match*>(n, nullptr));
    for (size_t m = 0; m < n; ++m)
        for (size_t w = 0; w < n; ++w)
            matchTable[m][w] = &matches[m * n + w];
}

// The local search needs n men and n women numbered 1 to n, exactly one match
// atom per pair and a score from every person for every person of the other
// side.  Other input leaves every decision to the activity heuristic.
bool StableMarriageHeuristic::checkData()
{
    const size_t n = personCount;
    if (n == 0 || women.size() != n || matches.size() != n * n)
        return false;
    // In sorted order the ids must run through every pair without a gap or repeat. As each id also
    // needs a linked person and each side has n persons, no two persons of a side can share an id.
    for (size_t m = 0; m < n; ++m) {
        for (size_t w = 0; w < n; ++w) {
            const Match& match = matches[m * n + w];
            if (match.manId != m || match.womanId != w || match.man == nullptr || match.woman == nullptr)
                return false;
        }
    }
    manScores.assign(n, std::vector<int>(n, 0));
    womanScores.assign(n, std::vector<int>(n, 0));
    for (const Match& match : matches) {
        // find is used so that a missing score rejects the instance instead of passing as 0. Names
        // are looked up only here; the search then reads the scores by id.
        auto manScore = match.man->scores.find(match.woman->name);
        auto womanScore = match.woman->scores.find(match.man->name);
        if (manScore == match.man->scores.end() || womanScore == match.woman->scores.end())
            return false;
        manScores[match.manId][match.womanId] = manScore->second;
        womanScores[match.womanId][match.manId] = womanScore->second;
    }
    return true;
}

bool StableMarriageHeuristic::compareMatchesASC(const Match& a, const Match& b)
{
    if (a.manId != b.manId)
        return a.manId < b.manId;
    return a.womanId < b.womanId;
}

StableMarriageHeuristic::Match* StableMarriageHeuristic::matchOf(const Person* man, const Person* woman) const
{
    // Valid only once initData has accepted the input, and both persons must be non-null. The two
    // score lookups below have the same needs.
    return matchTable[man->id][woman->id];
}

int StableMarriageHeuristic::manScore(const Person* man, const Person* woman) const
{
    return manScores[man->id][woman->id];
}

int StableMarriageHeuristic::womanScore(const Person* woman, const Person* man) const
{
    return womanScores[woman->id][man->id];
}

void StableMarriageHeuristic::createFullAssignment()
{
    const unsigned n = personCount;
    std::vector<unsigned> freeMen;
    std::vector<unsigned> freeWomen;
    for (unsigned i = 0; i < n; ++i) {
        freeMen.push_back(i);
        freeWomen.push_back(i);
    }
    for (Person& man : men)
        man.partner = nullptr;
    for (Person& woman : women)
        woman.partner = nullptr;
    // An id that is already gone is ignored, since a person may occur in more than one pair the
    // solver has set true.
    auto removeId = [](std::vector<unsigned>& list, unsigned id) {
        auto it = std::find(list.begin(), list.end(), id);
        if (it != list.end())
            list.erase(it);
    };
    // Pairs already true are placed first so that the random completion draws only from the
    // persons left. assigned is set for true and false atoms alike, which keeps the search from
    // swapping such pairs in or out.
    for (Match& match : matches) {
        match.inMatching = false;
        match.assigned = false;
        if (solver.isTrue(match.variable)) {
            match.assigned = true;
            match.inMatching = true;
            match.man->partner = match.woman;
            match.woman->partner = match.man;
            removeId(freeMen, match.manId);
            removeId(freeWomen, match.womanId);
        }
        else if (solver.isFalse(match.variable))
            match.assigned = true;
    }
    // Pairs the engine set true that share a person leave the two lists of
    // unequal length; the persons left over stay without a partner.
    while (!freeMen.empty() && !freeWomen.empty()) {
        // With n = 3 and man 0 true with both woman 0 and woman 1, the free lists are {1, 2} and
        // {2}: one pair is drawn and one man remains single.
        size_t i = static_cast<size_t>(std::rand()) % freeMen.size();
        size_t j = static_cast<size_t>(std::rand()) % freeWomen.size();
        Match* match = matchTable[freeMen[i]][freeWomen[j]];
        match->inMatching = true;
        match->man->partner = match->woman;
        match->woman->partner = match->man;
        freeMen.erase(freeMen.begin() + i);
        freeWomen.erase(freeWomen.begin() + j);
    }
}

bool StableMarriageHeuristic::isBlockingPair(const Match* pair) const
{
    if (pair->inMatching || pair->assigned)
        return false;
    const Person* man = pair->man;
    const Person* woman = pair->woman;
    // Both partners are needed below for the score comparison and for the swap, which pairs them
    // with each other.
    if (man->partner == nullptr || woman->partner == nullptr)
        return false;
    // Both must gain strictly: 7 against 4 for him and 6 against 5 for her blocks, but 5 against 5
    // on either side does not. The swap would dissolve both current pairs, so neither may be one
    // the solver has already assigned.
    return manScore(man, woman) > manScore(man, man->partner) && womanScore(woman, man) > womanScore(woman, woman->partner)
           && !matchOf(man, man->partner)->assigned && !matchOf(woman->partner, woman)->assigned;
}

// Returns false when no swap is left to make. Filtering never empties a non-empty list, so the
// result is the same with or without it.
bool StableMarriageHeuristic::getBlockingPaths(std::vector<Match*>* out, bool filter)
{
    std::vector<Match*> pairs;
    for (Match& match : matches)
        if (isBlockingPair(&match))
            pairs.push_back(&match);
    if (filter && pairs.size() >= 2)
        removeDominatedPaths(pairs, out);
    else
        *out = pairs;
    return !out->empty();
}

void StableMarriageHeuristic::removeDominatedPaths(std::vector<Match*> pairs, std::vector<Match*>* out)
{
    // Keeps, for each person of one side in order of first appearance, the
    // pair that person scores highest (the first of equal scores).
    auto pass = [this](const std::vector<Match*>& in, bool byMan) {
        // kept[i] is the best pair so far of persons[i], so the two vectors must grow together.
        std::vector<Match*> kept;
        std::vector<const Person*> persons;
        for (Match* pair : in) {
            const Person* person = byMan ? pair->man : pair->woman;
            auto score = [&](const Match* m) { return byMan ? manScore(m->man, m->woman) : womanScore(m->woman, m->man); };
            auto it = std::find(persons.begin(), persons.end(), person);
            if (it == persons.end()) {
                persons.push_back(person);
                kept.push_back(pair);
            }
            else {
                Match*& best = kept[it - persons.begin()];
                if (score(pair) > score(best))
                    best = pair;
            }
        }
        return kept;
    };
    // The second pass works on the survivors of the first, leaving at most one pair per man and
    // per woman. Order matters: take (m1,w1), (m1,w2) and (m2,w2), where m1 scores w2 above w1 and
    // w2 scores m2 above m1. Men first leaves only (m2,w2); women first leaves (m1,w1) and
    // (m2,w2).
    std::vector<Match*> firstPass = pass(pairs, menFirst);
    // Flipping the member both selects the other side for the second pass and makes the next call
    // start with that side.
    menFirst = !menFirst;
    *out = pass(firstPass, menFirst);
}

// Counts blocking pairs in the row and column of each given pair. After a swap only four persons
// have new partners, so pairs outside these lines keep their state; for n = 10 this takes 40
// checks instead of 100. The former couples lie on a row and a column both scanned, but cannot
// count twice, because the man and woman just swapped in prefer their new partners.
unsigned StableMarriageHeuristic::getBlockingPathsSampling(std::vector<Match*> pairs)
{
    unsigned count = 0;
    std::vector<Match*> found;
    for (Match* pair : pairs) {
        for (Match* other : matchTable[pair->manId]) {
            if (isBlockingPair(other)) {
                ++count;
                found.push_back(other);
            }
        }
        for (std::vector<Match*>& row : matchTable) {
            Match* other = row[pair->womanId];
            if (isBlockingPair(other)) {
                ++count;
                found.push_back(other);
            }
        }
    }
    std::vector<Match*> filtered;
    removeDominatedPaths(found, &filtered);
    return count;
}

void StableMarriageHeuristic::removeBlockingPath(Match* pair)
{
    Person* man = pair->man;
    Person* woman = pair->woman;
    // Both former partners must be read before any link changes, and neither may be null. From
    // m1-w1 and m2-w2, swapping in (m1,w2) gives m1-w2 and m2-w1, so nobody is left single. The
    // inMatching flags and partner pointers must change together.
    Person* formerWife = man->partner;
    Person* formerHusband = woman->partner;
    matchOf(man, formerWife)->inMatching = false;
    matchOf(formerHusband, woman)->inMatching = false;
    pair->inMatching = true;
    matchOf(formerHusband, formerWife)->inMatching = true;
    man->partner = woman;
    woman->partner = man;
    formerHusband->partner = formerWife;
    formerWife->partner = formerHusband;
}

bool StableMarriageHeuristic::getBestPathFromNeighbourhood(Match** out)
{
    std::vector<Match*> pairs;
    if (!getBlockingPaths(&pairs, true))
        return false;
    // A single candidate needs no trial swap.
    if (pairs.size() == 1) {
        *out = pairs[0];
        return true;
    }
    auto evaluationStart = std::chrono::system_clock::now();
    // Starting at the maximum lets the first candidate tried become the best, so best is set
    // before the time limit is tested.
    unsigned bestCount = UINT_MAX;
    unsigned bestScore = 0;
    Match* best = nullptr;
    while (!pairs.empty()) {
        // Candidates are tried in random order, so a time limit that cuts the loop short does not
        // favour the front of the list.
        size_t index = static_cast<size_t>(std::rand()) % pairs.size();
        Match* pair = pairs[index];
        pairs.erase(pairs.begin() + index);
        Person* man = pair->man;
        Person* woman = pair->woman;
        Person* formerWife = man->partner;
        Person* formerHusband = woman->partner;
        removeBlockingPath(pair);
        unsigned count = getBlockingPathsSampling({pair, matchOf(formerHusband, formerWife)});
        // Swapping the man's former pair back in restores both old couples, so every candidate is
        // judged from the same matching.
        removeBlockingPath(matchOf(man, formerWife));
        unsigned score = static_cast<unsigned>(manScore(man, woman)) + static_cast<unsigned>(womanScore(woman, man));
        // Fewer remaining blocking pairs win, and the couple's summed scores break ties: with 2
        // blocking pairs each, a sum of 12 beats 9.
        if (count < bestCount || (count == bestCount && score > bestScore)) {
            best = pair;
            bestCount = count;
            bestScore = score;
        }
        if (secondsSince(evaluationStart) > neighbourhoodSeconds)
            break;
    }
    *out = best;
    return true;
}

void StableMarriageHeuristic::runLocalSearch()
{
    if (searchable) {
        createFullAssignment();
        do {
            float r = static_cast<float>(std::rand()) * 4.656612873077392578125e-10f;
            Match* chosen = nullptr;
            // A higher pRandom means more random moves, which can lead away from a matching the
            // greedy choice keeps returning to. Either branch ends the search when no blocking
            // pair is left.
            if (pRandom > r) {
                std::vector<Match*> pairs;
                if (!getBlockingPaths(&pairs, true))
                    break;
                chosen = pairs[static_cast<size_t>(std::rand()) % pairs.size()];
            }
            else if (!getBestPathFromNeighbourhood(&chosen))
                break;
            removeBlockingPath(chosen);
            ++steps;
        } while (steps <= maxSteps);
        // The matching is offered even if the step limit ended the search while blocking pairs
        // remained.
        for (Match& match : matches)
            if (match.inMatching)
                suggestions.push_back(&match);
    }
    cursor = 0;
    searchDue = false;
    // Taken after the search, so its own running time does not count towards the restart interval.
    searchStart = std::chrono::system_clock::now();
}

Literal StableMarriageHeuristic::makeAChoiceProtected()
{
    // searchDue is tested first because searchStart has no useful value before the first search.
    // The interval is checked only when a decision is asked for; no timer runs.
    if (!searchDue && secondsSince(searchStart) > restartSeconds) {
        searchDue = true;
        // steps carries over between searches, so without this a search that follows one stopped
        // by the limit would end after a single swap.
        steps = 0;
    }
    if (searchDue)
        runLocalSearch();
    while (cursor < suggestions.size()) {
        // The cursor moves on even past atoms that already have a value, and backtracking does not
        // move it back. A suggestion passed over is not considered again until another search
        // resets the cursor.
        const Match* match = suggestions[cursor++];
        if (solver.isUndefined(match->variable))
            return Literal::newPositive(match->variable);
    }
    return inner->makeAChoice();
}
