#include "writers/iges/iges_document.h"

#include "relief/errors.h"
#include "writers/iges/iges_format.h"
#include "writers/iges/iges_global.h"
#include "writers/iges/iges_spool.h"

namespace korvante {

namespace {

// Buffers are handed on in pieces of about this size.
constexpr std::size_t kChunk = 1 << 20;

constexpr std::string_view kFixedHead =
    "128,1,1,1,1,0,0,1,0,0,0.0D0,0.0D0,1.0D0,1.0D0,0.0D0,0.0D0,1.0D0,1.0D0,1.0D0,1.0D0,1.0D0,"
    "1.0D0,";
constexpr std::string_view kFixedTail = "0.0D0,1.0D0,0.0D0,1.0D0;";

}  // namespace

IgesDocument::IgesDocument(std::ostream& out, IgesOptions options)
    : out_(out), options_(std::move(options))
{
}

IgesDocument::~IgesDocument() = default;

int IgesDocument::igesBegin(const std::string& sourceName, const std::string& fileName,
                            int unitFlag)
{
    if (begun_)
        throw LogicError("an IGES document is begun once");
    begun_ = true;
    fileName_ = fileName;
    sCount_ = gCount_ = dCount_ = pCount_ = 0;

    const auto& clock = options_.dateStamp;
    const std::string stamp18 = clock ? clock() : igesDateStampNow();
    const std::string stamp25 = clock ? clock() : igesDateStampNow();
    const IgesGlobalText global = igesGlobalText(sourceName, fileName, unitFlag, stamp18, stamp25);
    const std::string globalLines =
        igesSplitLines(global.text, 'G', gCount_, 0, global.parameterEnds);
    if (gCount_ > options_.maxSectionLines)
        throw FormatLimitError("the file names are too long for an IGES file", fileName_);
    const std::string startLine = igesSplitLines(std::string(kIgesWidth, ' '), 'S', sCount_);

    spool_ = std::make_unique<IgesSpool>(options_.spoolFolder, fileName_);
    directory_.reserve(kChunk + 1024);
    parameters_.reserve(kChunk + 1024);
    directory_ = startLine + "\r\n" + globalLines + "\r\n";
    return 0;
}

int IgesDocument::igesAddSurface(const Quad3D& q, int decimals)
{
    scratch_.clear();
    std::array<std::size_t, 13> at{};
    int k = 0;
    for (const Point3D* p : {&q.p1, &q.p2, &q.p3, &q.p4}) {
        for (double v : {p->x, p->y, p->z}) {
            at[k++] = scratch_.size();
            appendIgesReal(scratch_, v, decimals);
        }
    }
    at[12] = scratch_.size();
    std::array<std::string_view, 12> tokens;
    for (int i = 0; i < 12; ++i)
        tokens[i] = std::string_view(scratch_).substr(at[i], at[i + 1] - at[i]);
    return igesAddSurfaceTokens(tokens);
}

int IgesDocument::igesAddSurfaceTokens(const std::array<std::string_view, 12>& tokens)
{
    if (!begun_ || finished_)
        throw LogicError("IGES surface outside igesBegin..igesFinish");
    text_.assign(kFixedHead);
    for (std::string_view t : tokens)
        text_.append(t);
    text_.append(kFixedTail);

    const std::int64_t pointer = dCount_ + 1;
    const std::int64_t firstLine = pCount_ + 1;
    const std::size_t mark = parameters_.size();
    const std::int64_t lines = appendParameterLines(parameters_, text_, pointer, firstLine);
    if (pCount_ + lines > options_.maxSectionLines || dCount_ + 2 > options_.maxSectionLines) {
        parameters_.resize(mark);
        tooManySurfaces();
    }
    pCount_ += lines;

    std::string& d = directory_;
    d.append("     128");
    appendRightJustified(d, firstLine, 8);
    d.append("       0       1       0       0       0       000000000D");
    appendRightJustified(d, ++dCount_, 7);
    d.append("\r\n     128       0       8");
    appendRightJustified(d, lines, 8);
    d.append("       0                               0D");
    appendRightJustified(d, ++dCount_, 7);
    d.append("\r\n");

    if (directory_.size() >= kChunk)
        flushDirectory();
    if (parameters_.size() >= kChunk)
        flushParameters();
    return 0;
}

void IgesDocument::igesFinish()
{
    if (!begun_ || finished_)
        throw LogicError("igesFinish without a begun IGES document");
    finished_ = true;
    flushDirectory();
    flushParameters();
    spool_->copyTo(out_);
    spool_.reset();

    std::string counts = "S";
    appendRightJustified(counts, sCount_, 7);
    counts += 'G';
    appendRightJustified(counts, gCount_, 7);
    counts += 'D';
    appendRightJustified(counts, dCount_, 7);
    counts += 'P';
    appendRightJustified(counts, pCount_, 7);
    std::int64_t tCount = 0;
    const std::string terminate = igesSplitLines(counts, 'T', tCount) + "\r\n";
    out_.write(terminate.data(), static_cast<std::streamsize>(terminate.size()));
    out_.flush();
}

void IgesDocument::flushDirectory()
{
    out_.write(directory_.data(), static_cast<std::streamsize>(directory_.size()));
    directory_.clear();
}

void IgesDocument::flushParameters()
{
    spool_->write(parameters_.data(), parameters_.size());
    parameters_.clear();
}

void IgesDocument::tooManySurfaces() const
{
    throw FormatLimitError(
        "the relief has too many surfaces for IGES (a section of the file would pass " +
            std::to_string(options_.maxSectionLines) +
            " lines). Turn on optimisation, use a smaller picture, or save as STL.",
        fileName_);
}

}  // namespace korvante
