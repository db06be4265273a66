/*
 * Frees the defining-rule copies that each support record owns.
 */
#include "GUSData.h"
#include "Clause.h"

GUSData::~GUSData()
{
    for(unsigned i = 0; i < definingRulesForNonHCFAtom.size(); ++i) delete definingRulesForNonHCFAtom[i];
}
