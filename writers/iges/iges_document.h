#pragma once
// One IGES file under construction, streamed: the start, global and directory
// lines go straight to the output, the parameter lines wait in a temporary
// file and follow, with the terminate line, when the file is finished (or,
// with the surface count known beforehand, go straight to their place in
// the file). Memory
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

class FileDescriptorBuffer;
class IgesSpool;

// Sequence numbers have 7 columns.
inline constexpr std::int64_t kIgesMaxSectionLines = 9'999'999;

struct IgesOptions {
    // Gives one date stamp "YYYYMMDD.hhmmss" per call; empty: igesDateStampNow.
    std::function<std::string()> dateStamp;
    // lines a section may reach; lowered only to exercise the limit.
    std::int64_t maxSectionLines = kIgesMaxSectionLines;
    // Folder of the temporary file; empty: the system's temporary folder.
    std::filesystem::path spoolFolder;
    // The surfaces the file will hold, when known before the first (-1: not
    // known). Written into a save's file (a FileDescriptorBuffer), the
    // parameter lines then go straight to their place after the directory
    // lines, with no temporary file to copy at the end.
    std::int64_t knownSurfaces = -1;
};

class IgesDocument {
public:
    explicit IgesDocument(std::ostream& out, IgesOptions options = {});
    ~IgesDocument();
    IgesDocument(const IgesDocument&) = delete;
    IgesDocument& operator=(const IgesDocument&) = delete;

    // Starts the file: counters to 0, start and global lines written. The
    // two date stamps are read in the order of parameters 18 and 25.
    int igesBegin(const std::string& sourceName, const std::string& fileName, int unitFlag);

    // One bilinear patch (entity 128) with corners P1..p4 as its control
    // points, coordinates with `decimals` decimals. Throws FormatLimitError,
    // leaving the counters as they were, when a section would outgrow its
    // sequence numbers.
    int igesAddSurface(const Quad3D& q, int decimals);

    // Any entity 128 whose parameter text ("128,...;") produce hands to
    // its sink piece by piece, every piece ending with a delimiter: a fitted
    // surface of millions of poles. produce is called twice, to count the
    // lines and to make them, and must give the same text both times; the
    // text is never held whole. Throws as igesAddSurface does.
    using TextSink = std::function<void(std::string_view)>;
    int igesAddEntityPieces(const std::function<void(const TextSink&)>& produce);

    // The twelve coordinates of q formatted into scratch, as igesAddSurface
    // formats them; the views point into scratch.
    static std::array<std::string_view, 12> igesTokens(const Quad3D& q, int decimals,
                                                       std::string& scratch);

    // The same with the twelve coordinates already formatted, each as
    // appendIgesReal makes it ("1.5000D0,"), x y z of P1, then P2, P3, P4.
    int igesAddSurfaceTokens(const std::array<std::string_view, 12>& tokens);

    // For a writer that formats surfaces on other threads. The numbers of a
    // surface: its directory pointer, its first P line and its P lines.
    struct SurfaceNumbers {
        std::int64_t pointer = 0;
        std::int64_t firstLine = 0;
        std::int64_t lines = 0;
    };
    // Counts the next surface, whose parameter text igesSurfaceText makes of
    // tokens, as igesAddSurfaceTokens would (and throws as it does), without
    // making its lines.
    SurfaceNumbers igesNumberSurface(const std::array<std::string_view, 12>& tokens);
    // The parameter text of a surface of those coordinates, into text.
    static void igesSurfaceText(std::string& text, const std::array<std::string_view, 12>& tokens);
    // Appends the D and P lines of a surface, with its text and numbers, to
    // directory and parameters; any thread may do this.
    static void igesAppendSurfaceLines(std::string& directory, std::string& parameters,
                                       std::string_view text, const SurfaceNumbers& numbers);
    // Hands such lines on, in the order of the surfaces, after everything the
    // document holds: from one thread at a time, and none while surfaces are
    // added the usual way.
    void igesWriteLines(const std::string& directory, const std::string& parameters);

    // Appends the parameter lines and the terminate line; the file is then
    // complete. Called once, after the last surface.
    void igesFinish();

    std::int64_t dCount() const { return dCount_; }
    std::int64_t pCount() const { return pCount_; }
    std::int64_t surfaceCount() const { return dCount_ / 2; }

private:
    void flushDirectory();
    void flushParameters();
    void writeParameters(const std::string& lines);
    [[noreturn]] void tooManySurfaces() const;

    std::ostream& out_;
    IgesOptions options_;
    std::unique_ptr<IgesSpool> spool_;
    FileDescriptorBuffer* placed_ = nullptr;  // the file, when P lines are placed in it
    std::uint64_t parameterOffset_ = 0;       // where the next P lines go there
    std::string fileName_;
    std::int64_t sCount_ = 0, gCount_ = 0, dCount_ = 0, pCount_ = 0;
    std::string text_;        // parameter text of the entity being made
    std::array<std::size_t, 12> lastLengths_{};  // token lengths of the last surface counted
    std::int64_t lastLines_ = 0;                 // and its P lines (0: none counted yet)
    std::string directory_;   // D lines not yet handed to the output
    std::string parameters_;  // P lines not yet handed to the spool
    std::string scratch_;
    bool begun_ = false;
    bool finished_ = false;
};

}  // namespace korvante
