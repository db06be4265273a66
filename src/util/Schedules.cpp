#include "util/Schedules.h"

#ifdef DORV_TEST_SCHEDULES

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace dorv {

namespace {

PathCounters counters;

void writeCounters()
{
    const char* file = std::getenv("DORV_TEST_COUNTERS");
    if(file == nullptr || *file == '\0') return;
    FILE* f = std::fopen(file, "a");
    if(f == nullptr) return;
    const PathCounters& c = counters;
    std::fprintf(f,
                 "restarts %llu deletionRounds %llu learnedDeleted %llu reasonsDeleted %llu simplifications %llu "
                 "satisfiedRemoved %llu compactions %llu trims %llu listsTrimmed %llu blockedRestarts %llu "
                 "preprocessings %llu preprocessingsSkipped %llu eliminated %llu\n",
                 (unsigned long long)c.restarts, (unsigned long long)c.deletionRounds,
                 (unsigned long long)c.learnedDeleted, (unsigned long long)c.reasonsDeleted,
                 (unsigned long long)c.simplifications, (unsigned long long)c.satisfiedRemoved,
                 (unsigned long long)c.compactions, (unsigned long long)c.trims, (unsigned long long)c.listsTrimmed,
                 (unsigned long long)c.blockedRestarts, (unsigned long long)c.preprocessings,
                 (unsigned long long)c.preprocessingsSkipped, (unsigned long long)c.eliminated);
    std::fclose(f);
}

[[noreturn]] void badSetting(const std::string& item)
{
    std::fprintf(stderr, "DORV_TEST_SCHEDULES: bad setting '%s'\n", item.c_str());
    std::abort();
}

void set(Schedules& s, const std::string& name, const std::string& value)
{
    char* end = nullptr;
    double number = std::strtod(value.c_str(), &end);
    if(value.empty() || *end != '\0' || number < 0) badSetting(name + "=" + value);
    unsigned whole = (unsigned)number;
    if(name == "reduce") s.firstReduce = (int)whole;
    else if(name == "increduce") s.incReduce = (int)whole;
    else if(name == "specialincreduce") s.specialIncReduce = (int)whole;
    else if(name == "lbdqueue") s.lbdQueueSize = whole;
    else if(name == "trailqueue") s.trailQueueSize = whole;
    else if(name == "K") s.restartMargin = number;
    else if(name == "R") s.blockingMargin = number;
    else if(name == "blockafter") s.blockingAfter = whole;
    else if(name == "restart") s.restartUnit = whole;
    else if(name == "learnedfactor") s.learnedSizeFactor = number;
    else if(name == "adjuststart") s.learnedSizeAdjustStart = whole;
    else if(name == "trimevery") s.trimEvery = whole;
    else if(name == "tighttrim") s.tightTrim = whole != 0;
    else if(name == "compactalways") s.compactAlways = whole != 0;
    else if(name == "simplifyalways") s.simplifyAlways = whole != 0;
    else if(name == "satvars") s.maxVariablesForSimplification = whole;
    else if(name == "sublimit") s.subsumptionLimit = whole;
    else if(name == "manyocc") s.manyOccurrences = whole;
    else if(name == "elimlits") s.maxLiteralsOfCandidate = whole;
    else badSetting(name);
    if((name == "reduce" || name == "lbdqueue" || name == "trailqueue" || name == "trimevery" || name == "adjuststart")
       && whole == 0)
        badSetting(name + "=" + value);
}

Schedules read()
{
    Schedules s;
    const char* text = std::getenv("DORV_TEST_SCHEDULES");
    std::string all = text != nullptr ? text : "";
    std::size_t start = 0;
    while(start < all.size()) {
        std::size_t comma = all.find(',', start);
        std::string item = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? all.size() : comma + 1;
        if(item.empty()) continue;
        std::size_t eq = item.find('=');
        if(eq == std::string::npos) badSetting(item);
        set(s, item.substr(0, eq), item.substr(eq + 1));
    }
    std::atexit(writeCounters);
    return s;
}

}

const Schedules& schedules()
{
    static const Schedules s = read();
    return s;
}

PathCounters& pathCounters()
{
    schedules();
    return counters;
}

}

#endif
