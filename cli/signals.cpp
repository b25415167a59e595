#include "cli/signals.h"

#include <atomic>
#include <csignal>

namespace korvante::cli {

namespace {

// Only a lock-free atomic store is safe inside a signal handler.
std::atomic<int> gStopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void onStopSignal(int signal)
{
    int expected = 0;
    gStopSignal.compare_exchange_strong(expected, signal);
}

}  // namespace

void installStopHandlers()
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM}) {
        // A signal ignored at start (nohup, a background job of a script) is
        // meant to stay ignored.
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

bool stopRequested() { return gStopSignal.load() != 0; }

int stopSignal() { return gStopSignal.load(); }

}  // namespace korvante::cli
