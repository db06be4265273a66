/*
 * Routes three termination signals to one handler, which reports through the engine behind the
 * global facade pointer when there is one.
 */
#include "util/SignalHandler.h"

#include <signal.h>
#include <unistd.h>

#include "DorvFacade.h"
#include "outputBuilders/OutputBuilder.h"
#include "util/Stats.h"

void my_handler(int)
{
    static const char message[] = "Killed: Bye!\n";
    ssize_t ignored = write(STDERR_FILENO, message, sizeof(message) - 1);
    (void)ignored;
    EXIT_CODE = 11;
    if (dorvFacadePointer != nullptr) {
        OutputBuilder* builder = dorvFacadePointer->getSolver().getOutputBuilder();
        if (builder != nullptr)
            builder->onKill();
        dorv::stats::print(dorvFacadePointer->getSolver());
    }
    // Ends the process without running atexit handlers or static destructors or flushing stdio
    // buffers.
    _exit(11);
}

void installSignalHandlers()
{
    signal(SIGINT, my_handler);
    signal(SIGTERM, my_handler);
    signal(SIGXCPU, my_handler);
}
