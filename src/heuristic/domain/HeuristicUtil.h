#ifndef DORV_DOMAIN_HEURISTICUTIL_H
#define DORV_DOMAIN_HEURISTICUTIL_H

#include <sstream>
#include <string>
#include <utility>
#include <vector>

class Solver;

// Taking atom names apart.  The domain heuristics remove every blank from a
// name first (removeBlanks), then split its arguments.  Positions are found
// by first-of / last-of searches on single characters, so a comma inside a
// nested term counts as a separator: getName("edge(f(1,2),x)", &a, &b) gives
// a = "f(1".  The parts are written to the strings the pointers designate,
// replacing their contents.
class HeuristicUtil
{
public:
    // a: between the first '(' and the last ')'.
    static void getName(std::string name, std::string* a);
    // a: between the first '(' and the first ','; b: between the first ','
    // and the last ')'.
    static void getName(std::string name, std::string* a, std::string* b);
    // a: between the first '(' and the first ','; b: between the first ','
    // and the last ','; c: between the last ',' and the last ')'.
    static void getName(std::string name, std::string* a, std::string* b, std::string* c);
    // 'A' to 'Z' become 'a' to 'z'; every other byte is returned unchanged.
    static char tolower(char ch);

    // The name without its blanks (' ').
    static std::string removeBlanks(const std::string& name);

    // Sorts list[lo, hi) greatest key first with a quicksort whose pivot is
    // the first element of the range; the order it leaves among equal keys
    // decides later ties.  The smaller part is sorted by the call and the
    // larger one by the loop, so the depth of the calls stays logarithmic.
    template<class T, class Key>
    static void quicksortDescending(std::vector<T>& list, unsigned lo, unsigned hi, Key key)
    {
        while(lo + 1 < hi) {
            const auto pivot = key(list[lo]);
            unsigned j = lo;
            for(unsigned i = lo + 1; i < hi; ++i)
                if(key(list[i]) > pivot) std::swap(list[i], list[++j]);
            std::swap(list[lo], list[j]);
            if(j - lo < hi - j) {
                quicksortDescending(list, lo, j, key);
                lo = j + 1;
            }
            else {
                quicksortDescending(list, j + 1, hi, key);
                hi = j;
            }
        }
    }

    // A whole number from 0 to 4294967295, with nothing before or after it:
    // digits in base 10, or for base 0 also the forms of strtoul ("0x1f",
    // "017").  False for anything else (a sign, junk, an empty text, a
    // number that does not fit).
    static bool readNumber(const std::string& text, int base, unsigned* value);
};

// One line of a domain heuristic's statistics (or notices) on standard
// output, written when the object goes, with a newline and a flush:
//     StatisticsLine(solver) << "Number of conflict (minisat): " << conflicts;
// In the DIMACS output form the line is a comment ("c ..."), so that the
// output stays DIMACS.
class StatisticsLine
{
public:
    // What follows the name of a heuristic that lacks its atoms.
    static constexpr const char* NOT_USED = " will not be used because the input was not in the correct format";

    explicit StatisticsLine(const Solver& solver);
    ~StatisticsLine();
    StatisticsLine(const StatisticsLine&) = delete;
    StatisticsLine& operator=(const StatisticsLine&) = delete;

    template<class T>
    StatisticsLine& operator<<(const T& value)
    {
        text << value;
        return *this;
    }

    // An average over count events: 0 when there were none.
    static double average(double sum, double count) { return count == 0 ? 0.0 : sum / count; }

private:
    bool comment;
    std::ostringstream text;
};

// The atoms a heuristic reads may carry values it cannot use (negative or
// absurd numbers, names of unknown vertices, a count given twice).  The
// heuristic records the first such problem while it reads; a rejected input
// is reported on one line of standard error and the heuristic then builds
// nothing from it, as for missing atoms.
class InputCheck
{
public:
    explicit InputCheck(const char* heuristicName) : heuristic(heuristicName) {}

    // Records the problem unless an earlier one is recorded.
    void reject(const std::string& problem)
    {
        if(first.empty()) first = problem;
    }
    bool rejected() const { return !first.empty(); }
    // Writes "<heuristic> will not be used: <problem>" to standard error
    // when a problem was recorded (once); returns whether one was.
    bool report();

    // Reads a count given by the atom name: its number must be readable
    // (see HeuristicUtil::readNumber), and a second atom for the same
    // count must give the same value.  *given tells whether one was read.
    void readCount(const std::string& name, const std::string& text, int base, unsigned* value, bool* given);
    // The same for any number written in an atom name.
    unsigned readValue(const std::string& name, const std::string& text, int base);

private:
    const char* heuristic;
    std::string first;
    bool reported = false;
};

#endif
