#include "GUSData.h"
#include "Clause.h"

GUSData::~GUSData()
{
    for(unsigned i = 0; i < definingRulesForNonHCFAtom.size(); ++i) Clause::destroy(definingRulesForNonHCFAtom[i]);
}
