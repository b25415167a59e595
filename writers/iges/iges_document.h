#pragma once
// One IGES file under construction, streamed: the start, global and directory
// lines go straight to the output, the parameter lines wait in a temporary
// file and follow, with the terminate line, when the file is finished. Memory
// stays flat however many surfaces there are; the bytes are those of a file
// assembled in memory.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "relief/quad.h"

namespace korvante {

class IgesSpool;

// Sequence numbers have 7 columns.
inline constexpr std::int64_t kIgesMaxSectionLines = 9'999'999;

struct TIgesOptions {
    // Gives one date stamp "YYYYMMDD.HHMMSS" per call; empty: IgesDateStampNow.
    std::function<std::string()> DateStamp;
    // Lines a section may reach; lowered only to exercise the limit.
    std::int64_t MaxSectionLines = kIgesMaxSectionLines;
    // Folder of the temporary file; empty: the system's temporary folder.
    std::filesystem::path SpoolFolder;
};

class IgesDocument {
public:
    explicit IgesDocument(std::ostream& out, TIgesOptions options = {});
    ~IgesDocument();
    IgesDocument(const IgesDocument&) = delete;
    IgesDocument& operator=(const IgesDocument&) = delete;

    // Starts the file: counters to 0, start and global lines written. The
    // two date stamps are read in the order of parameters 18 and 25.
    int IgesBegin(const std::string& sourceName, const std::string& fileName, int unitFlag);

    // One bilinear patch (entity 128) with corners P1..P4 as its control
    // points, coordinates with `stellen` decimals. Throws FormatLimitError,
    // leaving the counters as they were, when a section would outgrow its
    // sequence numbers.
    int IgesAddSurface(const TQuad3D& q, int stellen);

    // The same with the twelve coordinates already formatted, each as
    // AppendIgesReal makes it ("1.5000D0,"), x y z of P1, then P2, P3, P4.
    int IgesAddSurfaceTokens(const std::array<std::string_view, 12>& tokens);

    // Appends the parameter lines and the terminate line; the file is then
    // complete. Called once, after the last surface.
    void IgesFinish();

    std::int64_t SCount() const { return sCount_; }
    std::int64_t GCount() const { return gCount_; }
    std::int64_t DCount() const { return dCount_; }
    std::int64_t PCount() const { return pCount_; }
    std::int64_t SurfaceCount() const { return dCount_ / 2; }

private:
    void FlushDirectory();
    void FlushParameters();
    [[noreturn]] void TooManySurfaces() const;

    std::ostream& out_;
    TIgesOptions options_;
    std::unique_ptr<IgesSpool> spool_;
    std::string fileName_;
    std::int64_t sCount_ = 0, gCount_ = 0, dCount_ = 0, pCount_ = 0;
    std::string text_;        // parameter text of the entity being made
    std::string directory_;   // D lines not yet handed to the output
    std::string parameters_;  // P lines not yet handed to the spool
    std::string scratch_;
    bool begun_ = false;
    bool finished_ = false;
};

}  // namespace korvante
