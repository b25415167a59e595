/*
 * Builds an IGES file section by section. igesBegin writes the start and global lines and picks
 * where the parameter (P) lines go. When the surface count is known and the stream's buffer is a
 * FileDescriptorBuffer, they go through writeAt to their computed offset after the directory;
 * otherwise they go to an IgesSpool that igesFinish copies after the directory (D) lines. Each
 * surface is numbered before its lines are made, so batches can be formatted on other threads and
 * handed back in order through igesWriteLines. Calls must run igesBegin, then surfaces, then
 * igesFinish once.
 */
#include "writers/iges/iges_document.h"

#include <cstring>

#include "relief/errors.h"
#include "writers/file_descriptor_buffer.h"
#include "writers/iges/iges_format.h"
#include "writers/iges/iges_global.h"
#include "writers/iges/iges_spool.h"

namespace korvante {

namespace {

// Buffers are handed on in pieces of about this size.
constexpr std::size_t kChunk = 1 << 20;

// A surface's two directory lines of 80 columns and CR LF.
constexpr std::uint64_t kDirectoryBytes = 2 * 82;

// Every patch's parameter text is kFixedHead, the twelve coordinate tokens, then kFixedTail.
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
    // The stamps are taken in parameter order, 18 then 25, because a supplied clock may return a
    // different value on each call.
    const std::string stamp18 = clock ? clock() : igesDateStampNow();
    const std::string stamp25 = clock ? clock() : igesDateStampNow();
    const IgesGlobalText global = igesGlobalText(sourceName, fileName, unitFlag, stamp18, stamp25);
    const std::string globalLines =
        igesSplitLines(global.text, 'G', gCount_, 0, global.parameterEnds);
    // Long source or file names can push the global section past the sequence-number limit.
    if (gCount_ > options_.maxSectionLines)
        throw FormatLimitError(ProblemId::IgesFileNamesTooLong, fileName_);
    const std::string startLine = igesSplitLines(std::string(kIgesWidth, ' '), 'S', sCount_);

    directory_ = startLine + "\r\n" + globalLines + "\r\n";
    // Placing needs both the count ahead of time and a buffer that supports writeAt; dynamic_cast
    // yields null for any other stream, which selects the spool.
    placed_ = options_.knownSurfaces >= 0 ? dynamic_cast<FileDescriptorBuffer*>(out_.rdbuf()) : nullptr;
    if (placed_) {
        // The start and global lines must be out before tellp can report where the directory
        // begins.
        flushDirectory();
        const std::streamoff directoryStart = out_.tellp();
        if (directoryStart < 0)
            throw FileError(ProblemId::WriteError, fileName_, systemErrorOf(placed_->error()));
        // For example, with the directory at byte 2000 and 1000 known surfaces, the P lines start
        // at 2000 + 1000 × 164 = 166000.
        parameterOffset_ = static_cast<std::uint64_t>(directoryStart) +
                           static_cast<std::uint64_t>(options_.knownSurfaces) * kDirectoryBytes;
    } else {
        spool_ = std::make_unique<IgesSpool>(options_.spoolFolder, fileName_);
    }
    // Leaves room for a full chunk plus one more surface, so the flush threshold is crossed
    // without regrowth.
    parameters_.reserve(kChunk + 1024);
    return 0;
}

std::array<std::string_view, 12> IgesDocument::igesTokens(const Quad3D& q, int decimals,
                                                          std::string& scratch)
{
    scratch.clear();
    // The thirteen offsets mark each token's start plus the final end. The views are cut only
    // after the last append, because appending may reallocate scratch.
    std::array<std::size_t, 13> at{};
    int k = 0;
    for (const Point3D* p : {&q.p1, &q.p2, &q.p3, &q.p4}) {
        for (double v : {p->x, p->y, p->z}) {
            at[k++] = scratch.size();
            appendIgesReal(scratch, v, decimals);
        }
    }
    at[12] = scratch.size();
    std::array<std::string_view, 12> tokens;
    for (int i = 0; i < 12; ++i)
        tokens[i] = std::string_view(scratch).substr(at[i], at[i + 1] - at[i]);
    return tokens;
}

int IgesDocument::igesAddSurface(const Quad3D& q, int decimals)
{
    return igesAddSurfaceTokens(igesTokens(q, decimals, scratch_));
}

void IgesDocument::igesSurfaceText(std::string& text,
                                   const std::array<std::string_view, 12>& tokens)
{
    std::size_t size = kFixedHead.size() + kFixedTail.size();
    for (std::string_view t : tokens)
        size += t.size();
    // The exact size is set once, then filled by memcpy, so there is no per-token growth.
    text.resize(size);
    char* p = text.data();
    const auto put = [&p](std::string_view part) {
        std::memcpy(p, part.data(), part.size());
        p += part.size();
    };
    put(kFixedHead);
    for (std::string_view t : tokens)
        put(t);
    put(kFixedTail);
}

void IgesDocument::igesAppendSurfaceLines(std::string& directory, std::string& parameters,
                                          std::string_view text, const SurfaceNumbers& numbers)
{
    appendParameterLines(parameters, text, numbers.pointer, numbers.firstLine);
    // Put together in a buffer and appended at once, as the P lines are.
    const auto put = [](char* p, std::string_view fixed) {
        std::memcpy(p, fixed.data(), fixed.size());
        return p + fixed.size();
    };
    // The two 82-byte directory lines fit in 256 characters.
    char lines[256];
    char* p = put(lines, "     128");
    p = putRightJustified(p, numbers.firstLine, 8);
    p = put(p, "       0       1       0       0       0       000000000D");
    p = putRightJustified(p, numbers.pointer, 7);
    p = put(p, "\r\n     128       0       8");
    p = putRightJustified(p, numbers.lines, 8);
    p = put(p, "       0                               0D");
    p = putRightJustified(p, numbers.pointer + 1, 7);
    p = put(p, "\r\n");
    directory.append(lines, static_cast<std::size_t>(p - lines));
}

IgesDocument::SurfaceNumbers IgesDocument::igesNumberSurface(
    const std::array<std::string_view, 12>& tokens)
{
    if (!begun_ || finished_)
        throw LogicError("IGES surface outside igesBegin..igesFinish");
    // Lines are cut after delimiters, and each token has one, at its end: the
    // count depends on the tokens' lengths alone, which neighbours mostly share.
    std::array<std::size_t, 12> lengths;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        lengths[i] = tokens[i].size();
    // Lines break after delimiters, so equal token lengths give an equal line count. The text is
    // rebuilt and counted only when the lengths change.
    if (lastLines_ == 0 || lengths != lastLengths_) {
        igesSurfaceText(text_, tokens);
        lastLines_ = countParameterLines(text_);
        lastLengths_ = lengths;
    }
    const std::int64_t lines = lastLines_;
    // The check comes before any counter moves, so a throw leaves the document as it was.
    if (pCount_ + lines > options_.maxSectionLines || dCount_ + 2 > options_.maxSectionLines)
        tooManySurfaces();
    const SurfaceNumbers numbers{dCount_ + 1, pCount_ + 1, lines};
    pCount_ += lines;
    dCount_ += 2;
    return numbers;
}

int IgesDocument::igesAddSurfaceTokens(const std::array<std::string_view, 12>& tokens)
{
    const SurfaceNumbers numbers = igesNumberSurface(tokens);
    // text_ may still hold an earlier surface of the same lengths, since counting skips the
    // rebuild, so the real text is made here.
    igesSurfaceText(text_, tokens);
    igesAppendSurfaceLines(directory_, parameters_, text_, numbers);
    if (directory_.size() >= kChunk)
        flushDirectory();
    if (parameters_.size() >= kChunk)
        flushParameters();
    return 0;
}

int IgesDocument::igesAddEntityPieces(const std::function<void(const TextSink&)>& produce)
{
    if (!begun_ || finished_)
        throw LogicError("IGES entity outside igesBegin..igesFinish");
    // The text waits until it is a chunk long, then all but its last line,
    // which the next piece may still lengthen, is cut.
    std::string pending;
    // Cuts only up to the start of the last line, which the next piece may still extend; that line
    // stays pending.
    const auto cutWhole = [&pending](const std::function<void(std::string_view)>& lines) {
        const std::size_t keep = lastParameterLineStart(pending);
        lines(std::string_view(pending).substr(0, keep));
        pending.erase(0, keep);
    };
    std::int64_t lines = 0;
    produce([&](std::string_view piece) {
        pending += piece;
        if (pending.size() >= kChunk)
            cutWhole([&lines](std::string_view text) { lines += countParameterLines(text); });
    });
    // The tail left after the final cut is counted as well.
    lines += countParameterLines(pending);
    if (pCount_ + lines > options_.maxSectionLines || dCount_ + 2 > options_.maxSectionLines)
        tooManySurfaces();
    const SurfaceNumbers numbers{dCount_ + 1, pCount_ + 1, lines};
    pCount_ += lines;
    dCount_ += 2;
    // The directory lines with an empty text, then the parameter lines.
    std::string none;
    // An empty text makes only the two D lines; the P lines follow from the second run of produce.
    igesAppendSurfaceLines(directory_, none, std::string_view(), numbers);
    std::int64_t sequence = numbers.firstLine;
    const auto append = [&](std::string_view text) {
        // appendParameterLines returns the lines it added, so sequence always holds the next P
        // line's number.
        sequence += appendParameterLines(parameters_, text, numbers.pointer, sequence);
        if (parameters_.size() >= kChunk)
            flushParameters();
    };
    pending.clear();
    produce([&](std::string_view piece) {
        pending += piece;
        if (pending.size() >= kChunk)
            cutWhole(append);
    });
    append(pending);
    // A second run that produced a different text would leave the numbers in the D lines wrong.
    if (sequence != numbers.firstLine + lines)
        throw LogicError("an IGES entity's text changed between its count and its lines");
    if (directory_.size() >= kChunk)
        flushDirectory();
    return 0;
}

void IgesDocument::igesWriteLines(const std::string& directory, const std::string& parameters)
{
    // The document's own pending lines are written first, so these follow everything it already
    // held.
    if (!directory_.empty())
        flushDirectory();
    if (!parameters_.empty())
        flushParameters();
    out_.write(directory.data(), static_cast<std::streamsize>(directory.size()));
    writeParameters(parameters);
}

void IgesDocument::igesFinish()
{
    if (!begun_ || finished_)
        throw LogicError("igesFinish without a begun IGES document");
    finished_ = true;
    flushDirectory();
    flushParameters();
    if (placed_) {
        // Placed P lines were laid out for exactly knownSurfaces; any other count would overlap
        // the directory or leave a gap.
        if (dCount_ != 2 * options_.knownSurfaces)
            throw LogicError("an IGES file holds " + std::to_string(dCount_ / 2) +
                             " surfaces, not the " + std::to_string(options_.knownSurfaces) +
                             " its lines were placed for");
        // The stream is moved past the placed P lines so that the terminate line follows them.
        out_.seekp(static_cast<std::streamoff>(parameterOffset_));
    } else {
        // Spooled P lines are copied here, right after the last D lines; the spool is then
        // dropped.
        spool_->copyTo(out_);
        spool_.reset();
    }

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
    writeParameters(parameters_);
    parameters_.clear();
}

void IgesDocument::writeParameters(const std::string& lines)
{
    if (!placed_) {
        spool_->write(lines.data(), lines.size());
        return;
    }
    // A failed placed write marks the stream bad, so the caller sees the failure as it would for
    // any other write.
    if (!placed_->writeAt(lines.data(), lines.size(), parameterOffset_))
        out_.setstate(std::ios_base::badbit);
    parameterOffset_ += lines.size();
}

void IgesDocument::tooManySurfaces() const
{
    throw FormatLimitError(Problem(ProblemId::IgesSectionTooLong, options_.maxSectionLines), fileName_);
}

}  // namespace korvante
