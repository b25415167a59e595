#include "check/mesh_check.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include <expat.h>
#include <zip.h>

#include "check/mesh_topology.h"

namespace korvante {
namespace {

constexpr std::size_t kHeadBytes = 4096;
constexpr std::size_t kBinaryHeader = 84;
constexpr std::size_t kBinaryRecord = 50;
// No line of STL ASCII or OBJ needs more; an endless line on a pipe would
// otherwise take all memory.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;
// No name, number or tag of a 3MF model needs more. Expat holds a token
// whole and looks at it again with every block fed, so a token without end
// (an attribute of a hundred megabytes) would cost time growing with its
// square.
constexpr std::size_t kMaxXmlTokenBytes = std::size_t{1} << 20;
constexpr std::size_t kXmlPieceBytes = std::size_t{1} << 16;
// A model nests its elements a few levels deep; expat keeps each open
// element, so a package of nothing but opening tags would otherwise take
// gigabytes from a few hundred kilobytes.
constexpr std::uint64_t kMaxXmlDepth = 256;
constexpr std::size_t kMaxTitleBytes = 4096;
// Models pack to a fifth or a tenth of their size; a package whose parts
// unpack to twenty times its size, and to more than the floor, is a bomb,
// not a model. Expat reads some 25 MB a second of the densest XML, so this
// answers a package of a megabyte within a second. The size is the
// package's own, as the parts' packed sizes are only what the package says.
constexpr std::uint64_t kMaxUnpackFactor = 20;
constexpr std::uint64_t kUnpackedFloorBytes = std::uint64_t{16} << 20;
// What a read takes at once: a small file is read in one go, without
// buffers larger than itself.
constexpr std::size_t kMaxBlockBytes = std::size_t{1} << 20;
// How far a pipe is read ahead to count a binary STL's records before it is
// taken for one: any input up to this size is told apart exactly as the
// same bytes in a file; a longer one is held no further and judged when its
// bytes run out.
constexpr std::size_t kStlLookAheadBytes = std::size_t{1} << 20;

std::size_t blockBytesFor(std::optional<std::uint64_t> size)
{
    if (!size)
        return kMaxBlockBytes;
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(*size + 1, 4096, kMaxBlockBytes));
}

// The stream with its first bytes already looked at, for telling the format.
class ByteInput {
public:
    ByteInput(std::istream& in, std::optional<std::uint64_t> size) : in_(in), size_(size)
    {
        head_.resize(kHeadBytes);
        in_.read(head_.data(), static_cast<std::streamsize>(head_.size()));
        head_.resize(static_cast<std::size_t>(in_.gcount()));
    }
    const std::string& head() const { return head_; }
    std::optional<std::uint64_t> size() const { return size_; }
    // Only before the first read(), which hands the head out first; a head
    // shorter than asked for is the whole input.
    void extendHead(std::size_t bytes)
    {
        const std::size_t had = head_.size();
        if (headAt_ != 0 || bytes <= had || !in_)
            return;
        head_.resize(bytes);
        in_.read(head_.data() + had, static_cast<std::streamsize>(bytes - had));
        head_.resize(had + static_cast<std::size_t>(in_.gcount()));
    }

    std::size_t read(char* out, std::size_t n)
    {
        std::size_t done = 0;
        if (headAt_ < head_.size()) {
            done = std::min(n, head_.size() - headAt_);
            std::memcpy(out, head_.data() + headAt_, done);
            headAt_ += done;
        }
        if (done < n && in_) {
            in_.read(out + done, static_cast<std::streamsize>(n - done));
            done += static_cast<std::size_t>(in_.gcount());
        }
        return done;
    }

private:
    std::istream& in_;
    std::optional<std::uint64_t> size_;
    std::string head_;
    std::size_t headAt_ = 0;
};

class LineReader {
public:
    LineReader(ByteInput& input, const std::string& name)
        : input_(input), name_(name), buffer_(blockBytesFor(input.size()))
    {
    }

    bool next(std::string_view& line)
    {
        for (;;) {
            const char* newline = static_cast<const char*>(std::memchr(buffer_.data() + at_, '\n', end_ - at_));
            if (newline) {
                line = take(static_cast<std::size_t>(newline - (buffer_.data() + at_)), 1);
                return true;
            }
            if (ended_) {
                if (at_ == end_)
                    return false;
                line = take(end_ - at_, 0);
                return true;
            }
            refill();
        }
    }
    std::uint64_t lineNumber() const { return lineNumber_; }

private:
    std::string_view take(std::size_t length, std::size_t skip)
    {
        std::string_view line(buffer_.data() + at_, length);
        at_ += length + skip;
        ++lineNumber_;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }
    void refill()
    {
        std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
        end_ -= at_;
        at_ = 0;
        if (end_ == buffer_.size()) {  // a line longer than the buffer
            if (buffer_.size() >= kMaxLineBytes)
                throw MeshReadError(Problem(ProblemId::MeshLineTooLong, lineNumber_ + 1, kMaxLineBytes), name_);
            buffer_.resize(std::min(buffer_.size() * 2, kMaxLineBytes));
        }
        const std::size_t got = input_.read(buffer_.data() + end_, buffer_.size() - end_);
        end_ += got;
        ended_ = got == 0;
    }

    ByteInput& input_;
    const std::string& name_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    std::uint64_t lineNumber_ = 0;
};

std::string_view nextWord(std::string_view& text)
{
    std::size_t begin = 0;
    while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    std::size_t end = begin;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t')
        ++end;
    const std::string_view word = text.substr(begin, end - begin);
    text.remove_prefix(end);
    return word;
}

template <typename T>
bool parseNumber(std::string_view word, T& value)
{
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

// problem's template begins with the line, its further arguments follow.
template <typename... Arguments>
[[noreturn]] void failAtLine(const std::string& name, std::uint64_t line, ProblemId problem,
                             const Arguments&... arguments)
{
    throw MeshReadError(Problem(problem, line, arguments...), name);
}

float coordinate(std::string_view& rest, const std::string& name, std::uint64_t line)
{
    const std::string_view word = nextWord(rest);
    float value = 0.0f;
    if (word.empty())
        failAtLine(name, line, ProblemId::MeshLineCoordinateMissing);
    if (!parseNumber(word, value))
        failAtLine(name, line, ProblemId::MeshLineNotANumber, word);
    return value;
}

void readStlAscii(ByteInput& input, MeshTopology& topology, const std::string& name)
{
    LineReader lines(input, name);
    std::string_view line;
    MeshVertex corners[3];
    int cornerCount = -1;  // -1 outside a facet
    bool sawFacet = false;
    while (lines.next(line)) {
        std::string_view rest = line;
        const std::string_view keyword = nextWord(rest);
        const std::uint64_t at = lines.lineNumber();
        if (keyword == "vertex") {
            if (cornerCount < 0 || cornerCount >= 3)
                failAtLine(name, at, cornerCount < 0 ? ProblemId::MeshLineVertexOutsideFacet
                                                       : ProblemId::MeshLineFacetTooManyVertices);
            MeshVertex& v = corners[cornerCount++];
            v.x = coordinate(rest, name, at);
            v.y = coordinate(rest, name, at);
            v.z = coordinate(rest, name, at);
        } else if (keyword == "facet") {
            cornerCount = 0;
            sawFacet = true;
        } else if (keyword == "endfacet") {
            if (cornerCount != 3)
                failAtLine(name, at, ProblemId::MeshLineFacetVertexCount, std::max(cornerCount, 0));
            topology.addTriangle(corners[0], corners[1], corners[2]);
            cornerCount = -1;
        } else if (keyword == "outer" || keyword == "endloop" || keyword == "solid" || keyword == "endsolid"
                   || keyword.empty()) {
            continue;
        } else {
            failAtLine(name, at, ProblemId::MeshLineKeywordUnknown, keyword.substr(0, 40));
        }
    }
    if (cornerCount >= 0)
        throw MeshReadError(ProblemId::MeshEndsInsideFacet, name);
    (void)sawFacet;
}

bool holdsAHundredth(std::uint64_t records, std::uint32_t count)
{
    return records * 100 >= count;
}

void readStlBinary(ByteInput& input, MeshTopology& topology, const std::string& name)
{
    char header[kBinaryHeader];
    if (input.read(header, kBinaryHeader) != kBinaryHeader)
        throw MeshReadError(ProblemId::MeshTooShortForStl, name);
    std::uint32_t count = 0;
    std::memcpy(&count, header + 80, 4);
    std::vector<char> block(kBinaryRecord * static_cast<std::size_t>(std::min<std::uint32_t>(count, 65536)));
    std::uint64_t done = 0;
    while (done < count) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(65536, count - done));
        const std::size_t got = input.read(block.data(), want * kBinaryRecord);
        const std::size_t records = got / kBinaryRecord;
        for (std::size_t r = 0; r < records; ++r) {
            float f[9];
            std::memcpy(f, block.data() + r * kBinaryRecord + 12, sizeof f);
            topology.addTriangle({f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7], f[8]});
        }
        done += records;
        if (got < want * kBinaryRecord) {
            // Taken for a binary STL on a pipe before its end was seen: with
            // less than a hundredth of its records it is no mesh, as in a file.
            if (!input.size() && !holdsAHundredth(done, count))
                throw MeshReadError(ProblemId::MeshFormatUnknown, name);
            throw MeshReadError(Problem(ProblemId::MeshStlEndsEarly, done, count), name);
        }
    }
}

std::uint32_t objIndex(std::string_view word, std::size_t vertexCount, const std::string& name, std::uint64_t line)
{
    word = word.substr(0, word.find('/'));
    long long value = 0;
    if (!parseNumber(word, value) || value == 0)
        failAtLine(name, line, ProblemId::MeshLineNotAVertexNumber, word);
    const long long index = value > 0 ? value - 1 : static_cast<long long>(vertexCount) + value;
    if (index < 0 || index >= static_cast<long long>(vertexCount))
        failAtLine(name, line, ProblemId::MeshLineVertexMissing, word);
    return static_cast<std::uint32_t>(index);
}

void readObj(ByteInput& input, MeshTopology& topology, const std::string& name)
{
    LineReader lines(input, name);
    std::string_view line;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> face;
    while (lines.next(line)) {
        std::string_view rest = line;
        const std::string_view keyword = nextWord(rest);
        const std::uint64_t at = lines.lineNumber();
        if (keyword == "v") {
            MeshVertex v;
            v.x = coordinate(rest, name, at);
            v.y = coordinate(rest, name, at);
            v.z = coordinate(rest, name, at);
            vertices.push_back(v);
        } else if (keyword == "f") {
            face.clear();
            for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest))
                face.push_back(objIndex(word, vertices.size(), name, at));
            if (face.size() < 3)
                failAtLine(name, at, ProblemId::MeshLineFaceTooFewVertices);
            // A polygon becomes a fan of triangles, as readers do.
            for (std::size_t k = 1; k + 1 < face.size(); ++k)
                topology.addTriangle(vertices[face[0]], vertices[face[k]], vertices[face[k + 1]]);
        }
    }
}

// ---- 3MF ----

struct ZipArchive {
    zip_t* archive = nullptr;
    ~ZipArchive()
    {
        if (archive)
            zip_discard(archive);
    }
};

// Names come as "namespace|local"; one pass over them, as every element of
// a package is named.
std::string_view localName(const XML_Char* name)
{
    const XML_Char* bar = std::strrchr(name, '|');
    return bar ? bar + 1 : name;
}

const XML_Char* attribute(const XML_Char** attributes, std::string_view wanted)
{
    for (int i = 0; attributes[i]; i += 2)
        if (localName(attributes[i]) == wanted)
            return attributes[i + 1];
    return nullptr;
}

// Feeds one entry of the archive to expat in blocks.
class XmlEntryReader {
public:
    // unpackedLeft: what the parts still to be read may unpack to.
    XmlEntryReader(zip_t* archive, const std::string& entry, const std::string& name, std::uint64_t& unpackedLeft)
        : archive_(archive), entry_(entry), name_(name), unpackedLeft_(unpackedLeft),
          parser_(XML_ParserCreateNS(nullptr, '|'))
    {
        if (!parser_)
            throw MeshReadError(ProblemId::MeshPackageOutOfMemory, name);
        XML_SetUserData(parser_, this);
    }
    virtual ~XmlEntryReader() { XML_ParserFree(parser_); }

    void run()
    {
        XML_SetElementHandler(parser_, &XmlEntryReader::started, &XmlEntryReader::ended);
        XML_SetCharacterDataHandler(parser_, &XmlEntryReader::characters);
        zip_file_t* file = zip_fopen(archive_, entry_.c_str(), 0);
        if (!file)
            throw MeshReadError(Problem(ProblemId::MeshPackageEntryMissing, entry_,
                                        zip_error_strerror(zip_get_error(archive_))),
                                name_);
        std::size_t blockBytes = kMaxBlockBytes;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(archive_, entry_.c_str(), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
            blockBytes = blockBytesFor(stat.size);
        std::vector<char> block(blockBytes);
        const std::uint64_t mostBytes = unpackedLeft_;
        bool last = false;
        while (!last) {
            const zip_int64_t got = zip_fread(file, block.data(), block.size());
            if (got > 0 && static_cast<std::uint64_t>(got) > unpackedLeft_) {
                zip_fclose(file);
                throw MeshReadError(Problem(ProblemId::MeshPackageEntryTooLarge, entry_, mostBytes), name_);
            }
            if (got > 0)
                unpackedLeft_ -= static_cast<std::uint64_t>(got);
            if (got < 0) {
                const std::string reason = zip_error_strerror(zip_file_get_error(file));
                zip_fclose(file);
                throw MeshReadError(Problem(ProblemId::MeshPackageEntryUnreadable, entry_, reason), name_);
            }
            last = got == 0;
            for (std::size_t at = 0; at < static_cast<std::size_t>(got) || (last && at == 0);) {
                const std::size_t piece = std::min(kXmlPieceBytes, static_cast<std::size_t>(got) - at);
                const std::uint64_t eventsBefore = events_;
                if (XML_Parse(parser_, block.data() + at, static_cast<int>(piece), last) != XML_STATUS_OK) {
                    zip_fclose(file);
                    if (failure_)
                        std::rethrow_exception(failure_);
                    throw MeshReadError(Problem(ProblemId::MeshPackageXmlMalformed, entry_,
                                                XML_GetCurrentLineNumber(parser_),
                                                XML_ErrorString(XML_GetErrorCode(parser_))),
                                        name_);
                }
                // Bytes fed without a single element or text between them
                // are one token still open.
                withoutEvent_ = events_ == eventsBefore ? withoutEvent_ + piece : 0;
                if (withoutEvent_ > kMaxXmlTokenBytes) {
                    zip_fclose(file);
                    throw MeshReadError(Problem(ProblemId::MeshPackageTokenTooLong, entry_,
                                                XML_GetCurrentLineNumber(parser_), kMaxXmlTokenBytes),
                                        name_);
                }
                at += piece;
                if (piece == 0)
                    break;
            }
        }
        zip_fclose(file);
    }

protected:
    virtual void start(std::string_view element, const XML_Char** attributes) = 0;
    virtual void end() {}
    virtual void text(std::string_view) {}
    std::uint64_t line() const { return XML_GetCurrentLineNumber(parser_); }
    const std::string& name() const { return name_; }

private:
    static void XMLCALL started(void* self, const XML_Char* element, const XML_Char** attributes)
    {
        static_cast<XmlEntryReader*>(self)->guarded([&](XmlEntryReader& r) {
            if (++r.depth_ > kMaxXmlDepth)
                throw MeshReadError(Problem(ProblemId::MeshPackageTooDeep, r.entry_, r.line(), kMaxXmlDepth), r.name_);
            r.start(localName(element), attributes);
        });
    }
    static void XMLCALL ended(void* self, const XML_Char*)
    {
        static_cast<XmlEntryReader*>(self)->guarded([&](XmlEntryReader& r) {
            --r.depth_;
            r.end();
        });
    }
    static void XMLCALL characters(void* self, const XML_Char* s, int length)
    {
        static_cast<XmlEntryReader*>(self)->guarded(
            [&](XmlEntryReader& r) { r.text(std::string_view(s, static_cast<std::size_t>(length))); });
    }
    // Exceptions must not cross expat's C frames: kept, the parse stopped.
    template <typename F>
    void guarded(F f)
    {
        ++events_;
        if (failure_)
            return;
        try {
            f(*this);
        } catch (...) {
            failure_ = std::current_exception();
            XML_StopParser(parser_, XML_FALSE);
        }
    }

    zip_t* archive_;
    std::string entry_;
    std::string name_;
    std::uint64_t& unpackedLeft_;
    XML_Parser parser_;
    std::exception_ptr failure_;
    std::uint64_t events_ = 0;        // handler calls so far
    std::uint64_t withoutEvent_ = 0;  // bytes fed since the last one
    std::uint64_t depth_ = 0;         // elements open
};

class RelationshipsReader : public XmlEntryReader {
public:
    using XmlEntryReader::XmlEntryReader;
    std::string model;

protected:
    void start(std::string_view element, const XML_Char** attributes) override
    {
        if (element != "Relationship" || !model.empty())
            return;
        const XML_Char* type = attribute(attributes, "Type");
        const XML_Char* target = attribute(attributes, "Target");
        if (type && target && std::string_view(type).ends_with("/3dmodel"))
            model = target[0] == '/' ? target + 1 : target;
    }
};

class ModelReader : public XmlEntryReader {
public:
    ModelReader(zip_t* archive, const std::string& entry, const std::string& name, std::uint64_t& unpackedLeft,
                MeshTopology& topology, MeshReport& report)
        : XmlEntryReader(archive, entry, name, unpackedLeft), topology_(topology), report_(report)
    {
        report_.unit = "millimeter";  // the 3MF default
    }

protected:
    void start(std::string_view element, const XML_Char** attributes) override
    {
        if (element == "vertex") {
            MeshVertex v;
            v.x = number(attributes, "x");
            v.y = number(attributes, "y");
            v.z = number(attributes, "z");
            vertices_.push_back(v);
        } else if (element == "triangle") {
            const std::uint32_t a = index(attributes, "v1"), b = index(attributes, "v2"), c = index(attributes, "v3");
            topology_.addTriangle(vertices_[a], vertices_[b], vertices_[c]);
        } else if (element == "mesh") {
            vertices_.clear();
        } else if (element == "model") {
            if (const XML_Char* unit = attribute(attributes, "unit"))
                report_.unit = unit;
        } else if (element == "metadata") {
            const XML_Char* key = attribute(attributes, "name");
            inTitle_ = key && std::string_view(key) == "Title";
        }
    }
    void end() override { inTitle_ = false; }
    void text(std::string_view s) override
    {
        // A title is a name: what is beyond any name's length is not kept.
        if (inTitle_ && report_.title.size() < kMaxTitleBytes)
            report_.title.append(s.substr(0, kMaxTitleBytes - report_.title.size()));
    }

private:
    float number(const XML_Char** attributes, std::string_view key)
    {
        const XML_Char* text = attribute(attributes, key);
        float value = 0.0f;
        if (!text || !parseNumber(std::string_view(text), value))
            failAtLine(name(), line(), ProblemId::MeshLineVertexWithoutNumber, key);
        return value;
    }
    std::uint32_t index(const XML_Char** attributes, std::string_view key)
    {
        const XML_Char* text = attribute(attributes, key);
        std::uint32_t value = 0;
        if (!text || !parseNumber(std::string_view(text), value) || value >= vertices_.size())
            failAtLine(name(), line(), ProblemId::MeshLineTriangleVertexMissing);
        return value;
    }

    MeshTopology& topology_;
    MeshReport& report_;
    std::vector<MeshVertex> vertices_;
    bool inTitle_ = false;
};

// 3MF objects are read once each as their meshes stand: build items and
// components that place them are not applied (one object, as KORVANTE
// writes, needs none).
void read3mf(zip_t* archive, std::uint64_t packageBytes, MeshTopology& topology, MeshReport& report,
             const std::string& name)
{
    std::uint64_t unpackedLeft = std::max(kUnpackedFloorBytes, kMaxUnpackFactor * packageBytes);
    std::string model = "3D/3dmodel.model";
    if (zip_name_locate(archive, "_rels/.rels", 0) >= 0) {
        RelationshipsReader relationships(archive, "_rels/.rels", name, unpackedLeft);
        relationships.run();
        if (!relationships.model.empty())
            model = relationships.model;
    }
    if (zip_name_locate(archive, model.c_str(), 0) < 0)
        throw MeshReadError(Problem(ProblemId::MeshPackageWithoutModel, model), name);
    ModelReader reader(archive, model, name, unpackedLeft, topology, report);
    reader.run();
}

[[noreturn]] void failZip(zip_error_t& error, const std::string& name)
{
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw MeshReadError(Problem(ProblemId::MeshPackageUnreadable, reason), name);
}

void read3mfFile(const std::string& path, std::uint64_t packageBytes, MeshTopology& topology, MeshReport& report)
{
    int code = 0;
    ZipArchive zip;
    zip.archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!zip.archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        failZip(error, path);
    }
    read3mf(zip.archive, packageBytes, topology, report, path);
}

// A pipe cannot be searched: the package is held in memory to be read, up to
// a bound; a file of that size is read from the disk instead.
void read3mfStream(ByteInput& input, MeshTopology& topology, MeshReport& report, const std::string& name,
                   std::uint64_t mostBytes)
{
    std::string bytes;
    std::vector<char> block(kMaxBlockBytes);
    for (std::size_t got; (got = input.read(block.data(), block.size())) > 0;) {
        if (bytes.size() + got > mostBytes)
            throw MeshReadError(Problem(ProblemId::MeshPipedPackageTooLarge, mostBytes), name);
        bytes.append(block.data(), got);
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source)
        failZip(error, name);
    ZipArchive zip;
    zip.archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!zip.archive) {
        zip_source_free(source);
        failZip(error, name);
    }
    zip_error_fini(&error);
    read3mf(zip.archive, bytes.size(), topology, report, name);
}

enum class Kind { StlBinary, StlAscii, ThreeMf, Obj };

bool isObjKeyword(std::string_view word)
{
    for (const char* k : {"v", "vt", "vn", "vp", "f", "l", "p", "o", "g", "s", "mtllib", "usemtl"})
        if (word == k)
            return true;
    return false;
}

Kind kindOf(ByteInput& input, const std::string& name)
{
    const std::string& head = input.head();
    if (head.empty())
        throw MeshReadError(ProblemId::MeshFileEmpty, name);
    if (head.starts_with(std::string_view("PK\x03\x04", 4)))
        return Kind::ThreeMf;
    if (head.size() >= kBinaryHeader && input.size()) {
        std::uint32_t count = 0;
        std::memcpy(&count, head.data() + 80, 4);
        if (*input.size() == kBinaryHeader + kBinaryRecord * std::uint64_t{count})
            return Kind::StlBinary;
    }
    const bool text = head.find('\0') == std::string::npos;
    std::string_view rest = head;
    const std::string_view first = nextWord(rest);
    // A name may fill the whole head: a "solid" line that runs past it is
    // STL ASCII as much as one followed by its facets.
    const bool firstLineFillsHead = head.size() == kHeadBytes && head.find('\n') == std::string::npos;
    if (text && first.find("solid") == 0
        && (head.find("facet") != std::string::npos || head.find("endsolid") != std::string::npos ||
            firstLineFillsHead))
        return Kind::StlAscii;
    if (text) {
        // The first line that is not blank or a comment decides.
        std::string_view lines = head;
        while (!lines.empty()) {
            const std::size_t end = lines.find('\n');
            std::string_view line = lines.substr(0, end);
            lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
            std::string_view words = line;
            const std::string_view word = nextWord(words);
            if (word.empty() || word == "\r" || word.front() == '#')
                continue;
            if (isObjKeyword(word))
                return Kind::Obj;
            break;
        }
    }
    // Binary STL has no mark of its own: what is not text and has a count
    // its bytes can fit. One cut short is read as far as it goes, to say
    // where it ends, as long as a hundredth of its records is there; a count
    // of 0 with bytes after the header (all zeros, /dev/zero) or a count the
    // bytes hold not a hundredth of (any other binary file) is no mesh. Text
    // that is neither STL ASCII nor OBJ is none either, from a file or a pipe.
    // A pipe's bytes are counted by reading them, up to a bound.
    if (head.size() >= kBinaryHeader && !text) {
        std::uint32_t count = 0;
        std::memcpy(&count, head.data() + 80, 4);
        if (!input.size() && count > 0) {
            const std::uint64_t hundredth = kBinaryHeader + (std::uint64_t{count} + 99) / 100 * kBinaryRecord;
            input.extendHead(static_cast<std::size_t>(std::min<std::uint64_t>(hundredth, kStlLookAheadBytes)));
        }
        const std::uint64_t bytes = input.size() ? *input.size() : head.size();
        const std::uint64_t records = (bytes - kBinaryHeader) / kBinaryRecord;
        // A pipe that goes on beyond the bound is judged by readStlBinary.
        const bool undecided = !input.size() && head.size() >= kStlLookAheadBytes;
        if ((count > 0 && (holdsAHundredth(records, count) || undecided)) || bytes == kBinaryHeader)
            return Kind::StlBinary;
    }
    throw MeshReadError(ProblemId::MeshFormatUnknown, name);
}

const char* formatName(Kind kind)
{
    switch (kind) {
    case Kind::StlBinary: return "STL binary";
    case Kind::StlAscii: return "STL ASCII";
    case Kind::ThreeMf: return "3MF";
    case Kind::Obj: return "OBJ";
    }
    return "";
}

MeshReport readAndCheck(std::istream& in, std::optional<std::uint64_t> size, const std::string& name,
                        const std::string* regularFile, const MeshCheckLimits& limits)
{
    ByteInput input(in, size);
    const Kind kind = kindOf(input, name);
    MeshTopology topology;
    MeshReport partial;
    switch (kind) {
    case Kind::StlBinary: readStlBinary(input, topology, name); break;
    case Kind::StlAscii: readStlAscii(input, topology, name); break;
    case Kind::Obj: readObj(input, topology, name); break;
    case Kind::ThreeMf:
        if (regularFile)
            read3mfFile(*regularFile, input.size().value_or(0), topology, partial);
        else
            read3mfStream(input, topology, partial, name, limits.pipedPackageBytes);
        break;
    }
    if (in.bad())
        throw MeshReadError(ProblemId::MeshFileCannotBeRead, name, systemErrorOf(errno));
    MeshReport report = topology.finish();
    report.format = formatName(kind);
    report.unit = partial.unit;
    report.title = partial.title;
    return report;
}

// Lack of memory is told like any other reason a file cannot be checked.
MeshReport check(std::istream& in, std::optional<std::uint64_t> size, const std::string& name,
                 const std::string* regularFile, const MeshCheckLimits& limits)
{
    try {
        return readAndCheck(in, size, name, regularFile, limits);
    } catch (const std::bad_alloc&) {
        throw MeshReadError(ProblemId::MeshOutOfMemory, name);
    }
}

}  // namespace

MeshReport checkMeshFile(const std::string& path, const MeshCheckLimits& limits)
{
    if (path == "-")
        return check(std::cin, std::nullopt, "standard input", nullptr, limits);
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status))
        throw MeshReadError(ProblemId::MeshFileIsAFolder, path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw MeshReadError(ProblemId::MeshFileCannotBeOpened, path, systemErrorOf(errno));
    const bool regular = std::filesystem::is_regular_file(status);
    std::optional<std::uint64_t> size;
    if (regular)
        size = std::filesystem::file_size(path, ec);
    std::vector<char> buffer(blockBytesFor(ec ? std::nullopt : size));
    in.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    return check(in, ec ? std::nullopt : size, path, regular ? &path : nullptr, limits);
}

MeshReport checkMeshStream(std::istream& in, const std::string& name, const MeshCheckLimits& limits)
{
    return check(in, std::nullopt, name, nullptr, limits);
}

std::string meshReportText(const std::string& fileName, const MeshReport& report)
{
    char volume[64];
    std::snprintf(volume, sizeof volume, "%.9g", report.volume);
    std::string text;
    auto line = [&](const char* key, const std::string& value) { text.append(key).append(": ").append(value) += '\n'; };
    line("file", fileName);
    line("triangles", std::to_string(report.triangles));
    line("vertices", std::to_string(report.vertices));
    line("watertight", report.watertight ? "yes" : "no");
    line("open_edges", std::to_string(report.openEdges));
    line("non_manifold_edges", std::to_string(report.nonManifoldEdges));
    line("flipped_edges", std::to_string(report.flippedEdges));
    line("degenerate", std::to_string(report.degenerate));
    line("shells", std::to_string(report.shells));
    line("volume", volume);
    if (report.nonFiniteVertices > 0) {
        line("non_finite_vertices", std::to_string(report.nonFiniteVertices));
        char first[96];
        std::snprintf(first, sizeof first, "%.9g %.9g %.9g", report.firstNonFinite[0],
                      report.firstNonFinite[1], report.firstNonFinite[2]);
        line("first_non_finite_vertex", first);
    }
    return text;
}

}  // namespace korvante
