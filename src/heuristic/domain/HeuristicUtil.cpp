#include "heuristic/domain/HeuristicUtil.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "Solver.h"
#include "outputBuilders/DimacsOutputBuilder.h"

namespace {

// The characters strictly between positions from and to (npos counts as
// the end of the text).
std::string between(const std::string& name, std::string::size_type from, std::string::size_type to)
{
    // A missing opening position gives an empty part, a missing closing one runs to the end:
    // splitting "f(x)" in two gives "x)" and "".
    std::string::size_type start = from == std::string::npos ? name.size() : from + 1;
    std::string::size_type end = to == std::string::npos ? name.size() : to;
    if(start > name.size()) start = name.size();
    return end > start ? name.substr(start, end - start) : std::string();
}

}

void HeuristicUtil::getName(std::string name, std::string* a)
{
    *a = between(name, name.find('('), name.rfind(')'));
}

void HeuristicUtil::getName(std::string name, std::string* a, std::string* b)
{
    std::string::size_type comma = name.find(',');
    *a = between(name, name.find('('), comma);
    *b = between(name, comma, name.rfind(')'));
}

void HeuristicUtil::getName(std::string name, std::string* a, std::string* b, std::string* c)
{
    // With a single comma both positions coincide, so the middle part is empty.
    std::string::size_type firstComma = name.find(',');
    std::string::size_type lastComma = name.rfind(',');
    *a = between(name, name.find('('), firstComma);
    *b = between(name, firstComma, lastComma);
    *c = between(name, lastComma, name.rfind(')'));
}

char HeuristicUtil::tolower(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

std::string HeuristicUtil::removeBlanks(const std::string& name)
{
    std::string result;
    result.reserve(name.size());
    for(char ch : name)
        if(ch != ' ') result += ch;
    return result;
}

bool HeuristicUtil::readNumber(const std::string& text, int base, unsigned* value)
{
    // strtoull itself would skip leading white space and accept a sign, so the first character
    // must be a digit.
    if(text.empty() || !(text[0] >= '0' && text[0] <= '9')) return false;
    // errno is cleared first because strtoull sets it on overflow but never resets it. The end
    // test then rejects trailing text such as "12a", and *value is written only on success.
    errno = 0;
    char* end = nullptr;
    unsigned long long number = std::strtoull(text.c_str(), &end, base);
    if(errno != 0 || end != text.c_str() + text.size() || number > 4294967295ull) return false;
    *value = static_cast<unsigned>(number);
    return true;
}

bool InputCheck::report()
{
    if(first.empty()) return false;
    // The message appears once, but every call after a rejection returns true.
    if(!reported) std::cerr << heuristic << " will not be used: " << first << std::endl;
    reported = true;
    return true;
}

void InputCheck::readCount(const std::string& name, const std::string& text, int base, unsigned* value, bool* given)
{
    unsigned number = 0;
    if(!HeuristicUtil::readNumber(text, base, &number)) {
        reject(name + " does not hold a number from 0 to 4294967295");
        return;
    }
    // Repeating the same count is harmless: 3 and 3 pass, 3 and 4 are rejected and the stored 3
    // stays.
    if(*given && number != *value) {
        reject(name + " contradicts an earlier atom of the same kind");
        return;
    }
    *value = number;
    *given = true;
}

// An unreadable number yields 0, which only rejected() tells apart from a real 0.
unsigned InputCheck::readValue(const std::string& name, const std::string& text, int base)
{
    unsigned number = 0;
    if(!HeuristicUtil::readNumber(text, base, &number)) reject(name + " does not hold a number from 0 to 4294967295");
    return number;
}

StatisticsLine::StatisticsLine(const Solver& solver)
    : comment(dynamic_cast<const DimacsOutputBuilder*>(solver.getOutputBuilder()) != nullptr)
{
}

StatisticsLine::~StatisticsLine()
{
    std::cout << (comment ? "c " : "") << text.str() << std::endl;
}
