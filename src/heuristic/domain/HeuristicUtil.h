#ifndef DORV_DOMAIN_HEURISTICUTIL_H
#define DORV_DOMAIN_HEURISTICUTIL_H

#include <string>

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
};

#endif
