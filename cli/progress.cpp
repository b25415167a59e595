#include "cli/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "cli/signals.h"
#include "relief/mapping.h"

namespace korvante::cli {

namespace {

// A terminal redraws smoothly at ten frames a second; more only costs time.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

int TerminalColumns()
{
    winsize ws{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
        return ws.ws_col;
    return 80;
}

int Percent(const TRowProgress& p)
{
    if (p.RowsTotal <= 0)
        return 0;
    return static_cast<int>(p.RowsDone * 100 / p.RowsTotal);
}

std::string Gauge(int percent, int width)
{
    const int filled = percent * width / 100;
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(width - filled), '-') + "]";
}

}  // namespace

Console::Console(bool barEnabled, int filesTotal) : barEnabled_(barEnabled), filesTotal_(filesTotal) {}

int Console::Begin(const std::string& name)
{
    std::lock_guard lock(mutex_);
    auto free = std::find_if(slots_.begin(), slots_.end(), [](const TSlot& s) { return !s.Active; });
    if (free == slots_.end())
        free = slots_.insert(slots_.end(), TSlot{});
    *free = TSlot{name, TRowProgress{}, true};
    return static_cast<int>(free - slots_.begin());
}

void Console::Update(int slot, const TRowProgress& progress)
{
    if (!barEnabled_)
        return;
    std::lock_guard lock(mutex_);
    slots_[static_cast<std::size_t>(slot)].Progress = progress;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDraw_ < kRedrawInterval)
        return;
    lastDraw_ = now;
    DrawLocked();
}

void Console::End(int slot)
{
    std::lock_guard lock(mutex_);
    slots_[static_cast<std::size_t>(slot)].Active = false;
    ++filesDone_;
    if (barEnabled_) {
        ClearLocked();
        DrawLocked();
    }
}

void Console::PrintLine(std::FILE* stream, const std::string& line)
{
    std::lock_guard lock(mutex_);
    ClearLocked();
    std::fputs((line + "\n").c_str(), stream);
    std::fflush(stream);
    if (barEnabled_)
        DrawLocked();
}

void Console::ClearLocked()
{
    if (!barShown_)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    barShown_ = false;
}

void Console::DrawLocked()
{
    const std::string text = BarTextLocked();
    if (text.empty())
        return;
    const auto width = static_cast<std::size_t>(std::max(TerminalColumns() - 1, 10));
    std::fputs(("\r\033[K" + text.substr(0, width)).c_str(), stderr);
    std::fflush(stderr);
    barShown_ = true;
}

std::string Console::BarTextLocked() const
{
    std::vector<const TSlot*> active;
    for (const auto& s : slots_)
        if (s.Active)
            active.push_back(&s);
    if (active.empty())
        return {};
    std::string text;
    if (filesTotal_ > 1)
        text = std::to_string(filesDone_) + "/" + std::to_string(filesTotal_) + " done  ";
    if (active.size() == 1) {
        const TRowProgress& p = active.front()->Progress;
        const int percent = Percent(p);
        text += active.front()->Name + " " + Gauge(percent, 20) + " " + std::to_string(p.RowsDone) +
                "/" + std::to_string(p.RowsTotal) + " rows " + std::to_string(percent) + "% " +
                FormatDuration(p.ElapsedSeconds);
        return text;
    }
    for (const TSlot* s : active)
        text += "| " + s->Name + " " + std::to_string(Percent(s->Progress)) + "% ";
    return text;
}

ConversionObserver::ConversionObserver(Console& console, const std::string& name)
    : console_(console), slot_(console.Begin(name))
{
}

ConversionObserver::~ConversionObserver() { console_.End(slot_); }

bool ConversionObserver::RowFinished(const TRowProgress& progress)
{
    console_.Update(slot_, progress);
    return !StopRequested();
}

}  // namespace korvante::cli
