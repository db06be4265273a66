#ifndef DORV_SIGNALHANDLER_H
#define DORV_SIGNALHANDLER_H

// Handler of SIGINT, SIGTERM and SIGXCPU: "Killed: Bye!" on standard error,
// the output builder's onKill, and the end of the process with exit code 11.
// Only async-signal-safe calls: write(2) of text rendered beforehand and _exit.
void my_handler(int signal);
void installSignalHandlers();

#endif
