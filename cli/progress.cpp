/*
 * Console sends all output through one mutex. Each conversion takes a slot with begin, reports its
 * rows with update and frees the slot with end. The bar is a single stderr line that is redrawn in
 * place. printLine erases the bar, writes its line, then draws the bar again, so text and bar
 * never mix. ConversionObserver holds a slot for its lifetime and reports a stop request back to
 * the pass.
 */
#include "cli/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "cli/signals.h"

namespace korvante::cli {

namespace {

// A terminal redraws smoothly at ten frames a second; more only costs time.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

int terminalColumns()
{
    winsize ws{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
        return ws.ws_col;
    // This fallback is used when stderr is no terminal or reports no width.
    return 80;
}

int percentDone(const RowProgress& p)
{
    if (p.rowsTotal <= 0)
        return 0;
    // Multiplying before dividing keeps the precision: 37 of 200 rows gives 3700/200, so 18 after
    // truncation.
    return static_cast<int>(p.rowsDone * 100 / p.rowsTotal);
}

std::string gauge(int percent, int width)
{
    // With percent 45 and width 20 this gives 9 '#' and 11 '-'.
    const int filled = percent * width / 100;
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(width - filled), '-') + "]";
}

}  // namespace

std::string durationText(std::int64_t elapsedSeconds)
{
    char text[64];
    // For example, 125 seconds gives "2min 5s".
    std::snprintf(text, sizeof text, "%lldmin %llds", static_cast<long long>(elapsedSeconds / 60),
                  static_cast<long long>(elapsedSeconds % 60));
    return text;
}

Console::Console(bool barEnabled, int filesTotal) : barEnabled_(barEnabled), filesTotal_(filesTotal) {}

int Console::begin(const std::string& name)
{
    std::lock_guard lock(mutex_);
    // Callers hold slot indices, not pointers, so an insert that reallocates slots_ cannot break
    // them. Reusing a free slot keeps the vector as large as the most conversions run at once.
    auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.active; });
    if (free == slots_.end())
        free = slots_.insert(slots_.end(), Slot{});
    *free = Slot{name, RowProgress{}, true};
    return static_cast<int>(free - slots_.begin());
}

void Console::update(int slot, const RowProgress& progress)
{
    if (!barEnabled_)
        return;
    std::lock_guard lock(mutex_);
    slots_[static_cast<std::size_t>(slot)].progress = progress;
    const auto now = std::chrono::steady_clock::now();
    // The progress is already stored, so the next draw that is allowed through shows the latest
    // rows.
    if (now - lastDraw_ < kRedrawInterval)
        return;
    lastDraw_ = now;
    drawLocked();
}

void Console::end(int slot)
{
    std::lock_guard lock(mutex_);
    slots_[static_cast<std::size_t>(slot)].active = false;
    ++filesDone_;
    if (barEnabled_) {
        // This redraw is not throttled. When no slot is active any more, drawLocked writes nothing
        // and the bar stays erased.
        clearLocked();
        drawLocked();
    }
}

void Console::printLine(std::FILE* stream, const std::string& line)
{
    std::lock_guard lock(mutex_);
    clearLocked();
    std::fputs((line + "\n").c_str(), stream);
    std::fflush(stream);
    if (barEnabled_)
        drawLocked();
}

void Console::clearLocked()
{
    if (!barShown_)
        return;
    // The carriage return goes to the line start, and ESC [K erases to the end of the line.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    barShown_ = false;
}

void Console::drawLocked()
{
    const std::string text = barTextLocked();
    if (text.empty())
        return;
    // The text is cut to one column short of the width so the terminal never wraps it. A carriage
    // return could not erase a wrapped second line.
    const auto width = static_cast<std::size_t>(std::max(terminalColumns() - 1, 10));
    std::fputs(("\r\033[K" + text.substr(0, width)).c_str(), stderr);
    std::fflush(stderr);
    barShown_ = true;
}

std::string Console::barTextLocked() const
{
    std::vector<const Slot*> active;
    for (const auto& s : slots_)
        if (s.active)
            active.push_back(&s);
    if (active.empty())
        return {};
    std::string text;
    // With several files the line starts with something like "3/5 done  ".
    if (filesTotal_ > 1)
        text = std::to_string(filesDone_) + "/" + std::to_string(filesTotal_) + " done  ";
    if (active.size() == 1) {
        const RowProgress& p = active.front()->progress;
        const int percent = percentDone(p);
        text += active.front()->name + " " + gauge(percent, 20) + " " + std::to_string(p.rowsDone) +
                "/" + std::to_string(p.rowsTotal) + " rows " + std::to_string(percent) + "% " +
                durationText(p.elapsedSeconds);
        return text;
    }
    // With several conversions running, each one gets a short "| name 40% " entry.
    for (const Slot* s : active)
        text += "| " + s->name + " " + std::to_string(percentDone(s->progress)) + "% ";
    return text;
}

ConversionObserver::ConversionObserver(Console& console, const std::string& name)
    : console_(console), slot_(console.begin(name))
{
}

// The destructor ends the slot even during unwinding, so filesDone_ still advances.
ConversionObserver::~ConversionObserver() { console_.end(slot_); }

bool ConversionObserver::rowFinished(const RowProgress& progress)
{
    console_.update(slot_, progress);
    // Returning false makes the pass stop after this row.
    return !stopRequested();
}

}  // namespace korvante::cli
