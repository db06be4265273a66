#include "input/GringoNumericFormat.h"

#include "util/ErrorMessage.h"

void GringoNumericFormat::parse()
{
    ErrorMessage::errorDuringParsing("Ground programs are not supported yet.");
}
