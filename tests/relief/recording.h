#pragma once
// Test doubles for the pass: a consumer that records every piece and an
// observer that records the progress and can cancel after a chosen row.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "relief/gray_raster.h"
#include "relief/pass.h"
#include "relief/quad.h"

namespace korvante::testing {

// The order in which the pass talks to its consumer and observer.
struct EventLog {
    std::vector<std::string> Events;
};

struct RecordedPiece {
    TQuad3D Quad;
    std::optional<TPieceRef> Ref;  // relief pieces only
};

class RecordingConsumer : public QuadConsumer {
public:
    explicit RecordingConsumer(EventLog* log = nullptr) : log_(log) {}

    // Throw on the piece with this index (0-based) instead of taking it.
    std::optional<std::size_t> ThrowAt;

    void BeginPass(const TReliefGrid& grid) override
    {
        ++BeginCalls;
        Grid = grid;
        Note("begin");
    }
    void AddSurface(const TQuad3D& q) override
    {
        Take(q, std::nullopt);
        Note("box");
    }
    void AddReliefPiece(const TQuad3D& q, const TPieceRef& ref) override
    {
        Take(q, ref);
        Note("relief");
    }

    std::vector<RecordedPiece> Pieces;
    TReliefGrid Grid;
    int BeginCalls = 0;

    std::vector<TPieceRef> ReliefRefs() const
    {
        std::vector<TPieceRef> refs;
        for (const RecordedPiece& p : Pieces)
            if (p.Ref)
                refs.push_back(*p.Ref);
        return refs;
    }
    std::vector<TQuad3D> BoxFaces() const
    {
        std::vector<TQuad3D> faces;
        for (const RecordedPiece& p : Pieces)
            if (!p.Ref)
                faces.push_back(p.Quad);
        return faces;
    }

private:
    void Take(const TQuad3D& q, std::optional<TPieceRef> ref)
    {
        if (ThrowAt && *ThrowAt == Pieces.size())
            throw std::runtime_error("disk full");
        Pieces.push_back({q, ref});
    }
    void Note(const char* what)
    {
        if (log_)
            log_->Events.push_back(what);
    }
    EventLog* log_;
};

class RecordingObserver : public PassObserver {
public:
    explicit RecordingObserver(EventLog* log = nullptr) : log_(log) {}

    // RowFinished answers false for this row (1-based, as RowsDone counts).
    std::optional<std::int64_t> CancelAfterRow;

    void PassStarted(std::int64_t cellsTotal) override
    {
        Started.push_back(cellsTotal);
        if (log_)
            log_->Events.push_back("started");
    }
    bool RowFinished(const TRowProgress& progress) override
    {
        Rows.push_back(progress);
        if (log_)
            log_->Events.push_back("row");
        return !(CancelAfterRow && *CancelAfterRow == progress.RowsDone);
    }
    void PassEnded() override
    {
        ++Ended;
        if (log_)
            log_->Events.push_back("ended");
    }

    std::vector<std::int64_t> Started;
    std::vector<TRowProgress> Rows;
    int Ended = 0;

private:
    EventLog* log_;
};

// A picture from rows of gray values, with the statistics intake would find.
inline TPicture MakePicture(const std::vector<std::vector<std::uint8_t>>& rows)
{
    TPicture p;
    const auto h = static_cast<std::int32_t>(rows.size());
    const auto w = h ? static_cast<std::int32_t>(rows[0].size()) : 0;
    p.Raster = GrayRaster(w, h);
    bool seen[256] = {};
    p.MinGray = 255;
    p.MaxGray = 0;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const std::uint8_t g = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            p.Raster.Set(x, y, g);
            seen[g] = true;
            if (g < p.MinGray)
                p.MinGray = g;
            if (g > p.MaxGray)
                p.MaxGray = g;
        }
    p.GrayLevelCount = 0;
    for (bool s : seen)
        p.GrayLevelCount += s ? 1 : 0;
    p.AspectRatio = h ? static_cast<double>(w) / static_cast<double>(h) : 1.0;
    p.FileName = "/tmp/picture.bmp";
    return p;
}

inline TPicture MakeUniformPicture(std::int32_t w, std::int32_t h, std::uint8_t gray)
{
    return MakePicture(std::vector<std::vector<std::uint8_t>>(
        static_cast<std::size_t>(h), std::vector<std::uint8_t>(static_cast<std::size_t>(w), gray)));
}

}  // namespace korvante::testing
