#include "cli/signals.h"

#include <atomic>
#include <csignal>

namespace korvante::cli {

namespace {

// Only a lock-free atomic store is safe inside a signal handler.
std::atomic<int> gStopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnStopSignal(int signal)
{
    int expected = 0;
    gStopSignal.compare_exchange_strong(expected, signal);
}

}  // namespace

void InstallStopHandlers()
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return gStopSignal.load() != 0; }

int StopSignal() { return gStopSignal.load(); }

}  // namespace korvante::cli
