// The facade's optimization and query modes.
#include "DorvFacade.h"

#include "util/ErrorMessage.h"

void DorvFacade::solveWeakConstraints()
{
    ErrorMessage::errorGeneric("Weak constraints are not supported yet.");
}

void DorvFacade::solveQuery()
{
    ErrorMessage::errorGeneric("Queries are not supported yet.");
}
