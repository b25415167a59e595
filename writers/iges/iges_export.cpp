#include "writers/iges/iges_export.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "relief/errors.h"
#include "relief/mapping.h"
#include "writers/iges/iges_document.h"
#include "writers/iges/iges_format.h"
#include "writers/iges/iges_limits.h"
#include "writers/iges/iges_pass.h"
#include "writers/ordered_formatting.h"
#include "writers/safe_file.h"

namespace korvante {

namespace {

// Surfaces a batch. Four batches are under way at a time, each with its
// pieces and lines (about 0.7 kB a surface): small batches keep the save's
// memory near what the pass alone needs, and copying their directory lines
// through the file's buffer costs little next to formatting them.
constexpr std::size_t kBatchSurfaces = 1024;

// Every line of a section is 80 characters and CR LF; a surface has two
// directory lines.
constexpr std::size_t kLineBytes = 82;

// Room for exactly `bytes` more: growing by doubling would keep up to twice
// what a batch needs, in every batch.
void reserveFor(std::string& text, std::size_t bytes)
{
    if (text.capacity() >= bytes)
        return;
    std::string room;
    room.reserve(bytes + bytes / 16);
    text.swap(room);
}

// relief corners repeat the same few coordinates: each column's X, each
// row's Y and each gray's Z is formatted once per pass and reused. The pass
// thread only numbers the surfaces (the numbers of one depend on the lines of
// all before it); their lines are made on two threads and written in order.
class IgesConsumer : public QuadConsumer {
public:
    IgesConsumer(IgesDocument& doc, int decimals)
        : doc_(doc),
          decimals_(decimals),
          batches_([this](const std::vector<Piece>& pieces, Lines& lines,
                          unsigned worker) { formatBatch(pieces, lines, worker); },
                   [this](Lines& lines) { doc_.igesWriteLines(lines.directory, lines.parameters); },
                   2, kBatchSurfaces)
    {
    }

    void beginPass(const ReliefGrid& grid) override
    {
        format(grid.x, x_);
        format(grid.y, y_);
        z_.resize(grid.z.size());
        for (std::size_t s = 0; s < grid.z.size(); ++s)
            z_[s] = token(grid.z[s]);
    }

    void addSurface(const Quad3D& q) override
    {
        const auto tokens = IgesDocument::igesTokens(q, decimals_, scratch_);
        batches_.add(Piece{q, PieceRef{}, false, doc_.igesNumberSurface(tokens)});
    }

    void addReliefPiece(const Quad3D& q, const PieceRef& ref) override
    {
        if (x_.empty()) {  // no beginPass: nothing cached
            addSurface(q);
            return;
        }
        batches_.add(Piece{q, ref, true, doc_.igesNumberSurface(tableTokens(ref))});
    }

    // Writes what is still pending; call once after the pass.
    void finish() { batches_.finish(); }

private:
    struct Piece {
        Quad3D q;
        PieceRef ref;
        bool fromTables;
        IgesDocument::SurfaceNumbers numbers;
    };
    struct Lines {
        std::string directory;
        std::string parameters;
    };
    // What one formatting thread keeps for itself.
    struct Worker {
        std::string text;
        std::string scratch;
    };

    std::array<std::string_view, 12> tableTokens(const PieceRef& ref) const
    {
        const std::string& x0 = x_[static_cast<std::size_t>(ref.c0)];
        const std::string& x1 = x_[static_cast<std::size_t>(ref.c1)];
        const std::string& y0 = y_[static_cast<std::size_t>(ref.r)];
        const std::string& y1 = y_[static_cast<std::size_t>(ref.r) + 1];
        return {x0, y0, z_[ref.g1], x1, y0, z_[ref.g2], x0, y1, z_[ref.g3], x1, y1, z_[ref.g4]};
    }

    void formatBatch(const std::vector<Piece>& pieces, Lines& lines, unsigned worker)
    {
        Worker& w = workers_[worker];
        std::size_t parameterLines = 0;
        for (const Piece& piece : pieces)
            parameterLines += static_cast<std::size_t>(piece.numbers.lines);
        lines.directory.clear();
        lines.parameters.clear();
        reserveFor(lines.directory, pieces.size() * 2 * kLineBytes);
        reserveFor(lines.parameters, parameterLines * kLineBytes);
        for (const Piece& piece : pieces) {
            const auto tokens = piece.fromTables
                                    ? tableTokens(piece.ref)
                                    : IgesDocument::igesTokens(piece.q, decimals_, w.scratch);
            IgesDocument::igesSurfaceText(w.text, tokens);
            IgesDocument::igesAppendSurfaceLines(lines.directory, lines.parameters, w.text,
                                                 piece.numbers);
        }
    }

    std::string token(double v) const
    {
        std::string s;
        appendIgesReal(s, v, decimals_);
        return s;
    }

    void format(const std::vector<double>& values, std::vector<std::string>& tokens) const
    {
        tokens.clear();
        tokens.reserve(values.size());
        for (double v : values)
            tokens.push_back(token(v));
    }

    IgesDocument& doc_;
    int decimals_;
    std::vector<std::string> x_, y_;
    std::vector<std::string> z_;  // by level
    std::string scratch_;
    std::array<Worker, 2> workers_;
    // Last: its threads read everything above.
    OrderedFormatting<std::vector<Piece>, Lines> batches_;
};

// A relief that surely cannot fit fails at once instead of after a long pass.
void checkBeforePass(int decimals, std::int64_t surfaces, const std::string& fileName,
                     std::int64_t maxLines)
{
    if (surfaces < 0)
        return;
    const std::int64_t leastLines = surfaces * std::max(2, igesMinLinesPerSurface(decimals));
    if (leastLines > maxLines)
        throw FormatLimitError(Problem(ProblemId::IgesTooManySurfaces, surfaces, maxLines), fileName);
}

}  // namespace

PassResult writeIgesWithOptions(std::ostream& out, const ReliefModel& model,
                                 const WriteOptions& write, PassObserver* observer,
                                 const IgesOptions& options)
{
    if (model.kind() != ModelKind::Pieces)
        throw LogicError("IGES holds the relief's pieces only");
    IgesOptions placed = options;
    placed.knownSurfaces = model.piecesBeforePass().value_or(-1);
    checkBeforePass(write.decimals, placed.knownSurfaces, write.outputPath, options.maxSectionLines);
    IgesDocument doc(out, placed);
    doc.igesBegin(write.sourceName, write.outputPath, igesUnitCode(write.unit));
    IgesConsumer consumer(doc, write.decimals);
    const PassResult result = model.streamPieces(consumer, observer);
    if (!result.cancelled) {
        consumer.finish();
        doc.igesFinish();
    }
    return result;
}

PassResult writeIges(std::ostream& out, const ReliefModel& model, const WriteOptions& write,
                     PassObserver* observer)
{
    const std::string& fileName = write.outputPath;
    // The spool waits beside the file being saved, on the disk that must hold
    // the whole file anyway, not in a system folder that may be small or full.
    IgesOptions options;
    if (!fileName.empty()) {
        options.spoolFolder = std::filesystem::path(resolveLinks(fileName)).parent_path();
        if (options.spoolFolder.empty())
            options.spoolFolder = ".";
    }
    return writeIgesWithOptions(out, model, write, observer, options);
}

}  // namespace korvante
