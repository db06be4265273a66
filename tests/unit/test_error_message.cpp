// The fatal-error reporters, and running out of memory reported as a
// generic error instead of an abort.
#include <gtest/gtest.h>

#include <new>

#include "util/ErrorMessage.h"

namespace {

TEST(ErrorMessageDeathTest, ReportersWriteOneLineAndExit)
{
    EXPECT_EXIT(ErrorMessage::errorGeneric("a message"), testing::ExitedWithCode(110), "^Generic error: a message\n$");
    EXPECT_EXIT(ErrorMessage::errorDuringParsing("a message"), testing::ExitedWithCode(100),
                "^Error during parsing: a message\n$");
}

void failedAllocation()
{
    ErrorMessage::reportOutOfMemory();
    // What operator new calls when no memory is left.
    std::get_new_handler()();
}

[[noreturn]] void throwBadAlloc() { throw std::bad_alloc(); }

// Nothing catches it: the exception leaves a function that may not throw.
void uncaughtBadAlloc() noexcept
{
    ErrorMessage::reportOutOfMemory();
    throwBadAlloc();
}

TEST(ErrorMessageDeathTest, OutOfMemoryIsAGenericError)
{
    EXPECT_EXIT(failedAllocation(), testing::ExitedWithCode(110), "^Generic error: Out of memory\\.\n$");
    EXPECT_EXIT(uncaughtBadAlloc(), testing::ExitedWithCode(110), "^Generic error: Out of memory\\.\n$");
}

}
