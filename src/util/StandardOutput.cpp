#include "util/StandardOutput.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <streambuf>

#include "util/ErrorMessage.h"

namespace StandardOutput {

size_t chunkLimit = 0;
void (*afterChunk)() = nullptr;

namespace {

// Set once a write has failed: the error is being reported and nothing more
// is written (the flush of std::cout at exit included).
bool broken = false;
unsigned holdDepth = 0;
sigset_t previousMask;

sigset_t killSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGXCPU);
    return signals;
}

[[noreturn]] void failed()
{
    broken = true;
    holdDepth = 0;
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    ErrorMessage::errorGeneric("Cannot write to standard output.");
}

void writeOut(const char* data, size_t size)
{
    if(broken) return;
    holdSignals();
    while(size > 0) {
        size_t part = chunkLimit != 0 && chunkLimit < size ? chunkLimit : size;
        ssize_t written = ::write(STDOUT_FILENO, data, part);
        if(written < 0 && errno == EINTR) continue;
        if(written <= 0) failed();
        data += written;
        size -= static_cast<size_t>(written);
        if(afterChunk != nullptr) afterChunk();
    }
    releaseSignals();
}

// The buffer behind std::cout: written out when full and at every flush.
class Buffer : public std::streambuf
{
public:
    Buffer() { setp(room, room + sizeof(room)); }

protected:
    int_type overflow(int_type c) override
    {
        sync();
        if(!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override
    {
        size_t size = static_cast<size_t>(pptr() - pbase());
        setp(room, room + sizeof(room));
        writeOut(room, size);
        return 0;
    }

private:
    char room[1 << 16];
};

}

void install()
{
    // Never deleted: std::cout is flushed once more at exit.
    static Buffer* buffer = new Buffer();
    std::cout.flush();
    std::cout.rdbuf(buffer);
}

void write(const char* data, size_t size)
{
    std::cout.flush();
    writeOut(data, size);
}

void write(const std::string& text) { write(text.data(), text.size()); }

void writeFromSignalHandler(const char* data, size_t size)
{
    while(size > 0) {
        ssize_t written = ::write(STDOUT_FILENO, data, size);
        if(written < 0 && errno == EINTR) continue;
        if(written <= 0) {
            static const char message[] = "Generic error: Cannot write to standard output.\n";
            ssize_t ignored = ::write(STDERR_FILENO, message, sizeof(message) - 1);
            (void)ignored;
            _exit(ErrorMessage::GENERIC_ERROR_EXIT_CODE);
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

void holdSignals()
{
    if(holdDepth++ > 0) return;
    sigset_t signals = killSignals();
    sigprocmask(SIG_BLOCK, &signals, &previousMask);
}

void releaseSignals()
{
    if(holdDepth == 0 || --holdDepth > 0) return;
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
}

}
