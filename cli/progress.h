#pragma once
// The progress line on stderr and every other line korvante-cli prints. All
// output of the worker threads goes through one Console so that a line is
// never cut by another line or by the progress bar.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "relief/pass.h"

namespace korvante::cli {

// "%dmin %ds" of whole elapsed seconds, as the progress bar shows them.
std::string durationText(std::int64_t elapsedSeconds);

class Console {
public:
    // barEnabled: draw the progress bar (stderr is a terminal and not --quiet).
    Console(bool barEnabled, int filesTotal);

    // A conversion of name starts or ends; begin returns its slot.
    int begin(const std::string& name);
    void update(int slot, const RowProgress& progress);
    void end(int slot);

    // One whole line on stream (stdout or stderr); the bar is taken away first
    // and drawn again after it.
    void printLine(std::FILE* stream, const std::string& line);

private:
    struct Slot {
        std::string name;
        RowProgress progress;
        bool active = false;
    };

    void clearLocked();
    void drawLocked();
    std::string barTextLocked() const;

    std::mutex mutex_;
    const bool barEnabled_;
    const int filesTotal_;
    int filesDone_ = 0;
    bool barShown_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
    std::vector<Slot> slots_;
};

// Watches one conversion: shows its rows and stops it after the current row
// once a stop signal has arrived.
class ConversionObserver : public PassObserver {
public:
    ConversionObserver(Console& console, const std::string& name);
    ~ConversionObserver() override;

    bool rowFinished(const RowProgress& progress) override;

private:
    Console& console_;
    int slot_;
};

}  // namespace korvante::cli
