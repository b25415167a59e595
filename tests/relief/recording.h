#pragma once
// Test doubles for the pass: a consumer that records every piece and an
// observer that records the progress and can cancel after a chosen row.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "relief/height_raster.h"
#include "relief/pass.h"
#include "relief/quad.h"

namespace korvante::testing {

// The order in which the pass talks to its consumer and observer.
struct EventLog {
    std::vector<std::string> events;
};

struct RecordedPiece {
    Quad3D quad;
    std::optional<PieceRef> ref;  // relief pieces only
};

class RecordingConsumer : public QuadConsumer {
public:
    explicit RecordingConsumer(EventLog* log = nullptr) : log_(log) {}

    // Throw on the piece with this index (0-based) instead of taking it.
    std::optional<std::size_t> throwAt;

    void beginPass(const ReliefGrid& grid) override
    {
        ++beginCalls;
        this->grid = grid;
        note("begin");
    }
    void addSurface(const Quad3D& q) override
    {
        take(q, std::nullopt);
        note("box");
    }
    void addReliefPiece(const Quad3D& q, const PieceRef& ref) override
    {
        take(q, ref);
        note("relief");
    }

    std::vector<RecordedPiece> pieces;
    ReliefGrid grid;
    int beginCalls = 0;

    std::vector<PieceRef> reliefRefs() const
    {
        std::vector<PieceRef> refs;
        for (const RecordedPiece& p : pieces)
            if (p.ref)
                refs.push_back(*p.ref);
        return refs;
    }
    std::vector<Quad3D> boxFaces() const
    {
        std::vector<Quad3D> faces;
        for (const RecordedPiece& p : pieces)
            if (!p.ref)
                faces.push_back(p.quad);
        return faces;
    }

private:
    void take(const Quad3D& q, std::optional<PieceRef> ref)
    {
        if (throwAt && *throwAt == pieces.size())
            throw std::runtime_error("disk full");
        pieces.push_back({q, ref});
    }
    void note(const char* what)
    {
        if (log_)
            log_->events.push_back(what);
    }
    EventLog* log_;
};

class RecordingObserver : public PassObserver {
public:
    explicit RecordingObserver(EventLog* log = nullptr) : log_(log) {}

    // rowFinished answers false for this row (1-based, as rowsDone counts).
    std::optional<std::int64_t> cancelAfterRow;

    void passStarted(std::int64_t cellsTotal) override
    {
        started.push_back(cellsTotal);
        if (log_)
            log_->events.push_back("started");
    }
    bool rowFinished(const RowProgress& progress) override
    {
        rows.push_back(progress);
        if (log_)
            log_->events.push_back("row");
        return !(cancelAfterRow && *cancelAfterRow == progress.rowsDone);
    }
    void passEnded() override
    {
        ++ended;
        if (log_)
            log_->events.push_back("ended");
    }

    std::vector<std::int64_t> started;
    std::vector<RowProgress> rows;
    int ended = 0;

private:
    EventLog* log_;
};

// A picture from rows of gray values, with the statistics intake would find.
inline Picture makePicture(const std::vector<std::vector<std::uint8_t>>& rows)
{
    Picture p;
    const auto h = static_cast<std::int32_t>(rows.size());
    const auto w = h ? static_cast<std::int32_t>(rows[0].size()) : 0;
    p.raster = HeightRaster(w, h);
    bool seen[256] = {};
    p.minGray = 255;
    p.maxGray = 0;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const std::uint8_t g = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            p.raster.set(x, y, g);
            seen[g] = true;
            if (g < p.minGray)
                p.minGray = g;
            if (g > p.maxGray)
                p.maxGray = g;
        }
    p.grayLevelCount = 0;
    for (bool s : seen)
        p.grayLevelCount += s ? 1 : 0;
    p.aspectRatio = h ? static_cast<double>(w) / static_cast<double>(h) : 1.0;
    p.fileName = "/tmp/picture.bmp";
    return p;
}

inline Picture makeUniformPicture(std::int32_t w, std::int32_t h, std::uint8_t gray)
{
    return makePicture(std::vector<std::vector<std::uint8_t>>(
        static_cast<std::size_t>(h), std::vector<std::uint8_t>(static_cast<std::size_t>(w), gray)));
}

}  // namespace korvante::testing
