// Hostile inputs under 1 MB through korvante-cli --check as a user runs it:
// each is checked as a file and through a pipe, each run a whole process,
// for its wall and CPU time and peak memory. The aim is an answer to every
// file under 1 MB within 1 s and 100 MB; a row whose CPU time or memory is
// over is marked, and the run then exits 1. The CPU time judges, as on a
// shared machine the wall time also counts the waits for a core: the load
// is printed first.
//
//   bench_check_hostile [FOLDER] [RUNS]   (default: a folder under $TMPDIR, 3)
//
// Each input runs RUNS times a route: the least time is kept, and the
// largest peak memory. The inputs are made before the first run, so the
// runs are forked from a small process.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench_folder.h"

namespace fs = std::filesystem;

namespace {

// Every input must be shorter than this many bytes: lines() stops short of it, and main refuses
// any input that reaches it.
constexpr std::size_t kUnder = 1000000;  // every input is smaller
// The aim each row is judged against: the CPU seconds and peak megabytes of one check.
constexpr double kAimSeconds = 1.0;
constexpr double kAimMegabytes = 100.0;

// ---- bytes ----

std::string le(std::uint64_t value, int bytes)
{
    // Integers are written low byte first, as ZIP and binary STL store them: le(0x0102, 2) gives
    // the bytes 02 01.
    std::string out;
    for (int k = 0; k < bytes; ++k)
        out += static_cast<char>(value >> (8 * k));
    return out;
}

// Only whole copies of unit, as many as fit in bytes: unit "ab" with bytes 5 gives "abab", never a
// cut copy.
std::string repeated(const std::string& unit, std::size_t bytes)
{
    std::string out;
    out.reserve(bytes);
    while (out.size() + unit.size() <= bytes)
        out += unit;
    return out;
}

// Noise is fixed by the seed, so every run of the benchmark checks the same bytes. Each byte is
// the low byte of one mt19937 draw.
std::string randomBytes(std::size_t bytes, unsigned seed)
{
    std::mt19937 random(seed);
    std::string out(bytes, '\0');
    for (char& c : out)
        c = static_cast<char>(random());
    return out;
}

// The header is padded with spaces to 80 bytes, then comes the 4-byte triangle count, then the
// records as given. The count need not match the records, and several inputs rely on that.
std::string binaryStl(const std::string& header, std::uint32_t count, const std::string& records)
{
    return header + std::string(80 - header.size(), ' ') + le(count, 4) + records;
}

// Records of triangles whose nine coordinates come from coordinate(k).
std::string stlRecords(std::size_t triangles, const std::function<float(std::size_t)>& coordinate)
{
    // Each record is 50 bytes: a 12-byte normal left zero, nine 4-byte floats copied in the
    // machine's byte order, and a 2-byte attribute of zero. The index runs over all records, so
    // triangle t asks for 9t to 9t+8.
    std::string out;
    for (std::size_t t = 0; t < triangles; ++t) {
        out += std::string(12, '\0');
        for (int k = 0; k < 9; ++k) {
            const float f = coordinate(9 * t + static_cast<std::size_t>(k));
            out.append(reinterpret_cast<const char*>(&f), 4);
        }
        out += std::string(2, '\0');
    }
    return out;
}

// Lines made by line(k) for k = 0, 1, ... as long as they fit.
std::string lines(const std::string& head, const std::function<std::string(std::size_t)>& line)
{
    std::string out = head;
    for (std::size_t k = 0;; ++k) {
        const std::string next = line(k);
        // A line that would reach kUnder is dropped whole, so the result stays under it. head is
        // kept even when it alone is larger.
        if (out.size() + next.size() >= kUnder)
            return out;
        out += next;
    }
}

std::string lines(const std::string& head, const std::string& line)
{
    return lines(head, [&](std::size_t) { return line; });
}

// ---- ZIP packages, written by hand to choose every field ----

// Raw deflate of a part, with its CRC and size.
class Deflater {
public:
    // Negative window bits give raw deflate with no zlib header or trailer, which is how ZIP
    // method 8 stores a part. Level and memory are set to their highest.
    Deflater() { deflateInit2(&z_, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY); }
    ~Deflater() { deflateEnd(&z_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // What is added with flush Z_FINISH ends the part.
    std::string add(const std::string& bytes, int flush)
    {
        // The CRC and size describe the uncompressed bytes, so they are counted before packing.
        count(bytes, 1);
        std::string out;
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        z_.avail_in = static_cast<uInt>(bytes.size());
        // Deflate is called again as long as it fills the whole buffer, because a full buffer may
        // mean it has more output. A buffer only partly filled means it has given all it can for
        // this flush.
        do {
            z_.next_out = buffer_.data();
            z_.avail_out = static_cast<uInt>(buffer_.size());
            deflate(&z_, flush);
            out.append(reinterpret_cast<const char*>(buffer_.data()), buffer_.size() - z_.avail_out);
        } while (z_.avail_out == 0);
        return out;
    }
    // After a full flush deflate forgets what came before, so the same bytes
    // pack to the same bytes again: copies of them are bytes times copies.
    void count(const std::string& bytes, std::size_t copies)
    {
        // crc32 carries on from crc_, so one call per copy gives the same CRC as one call over all
        // the copies joined.
        for (std::size_t k = 0; k < copies; ++k)
            crc_ = static_cast<std::uint32_t>(crc32(crc_, reinterpret_cast<const Bytef*>(bytes.data()),
                                                    static_cast<uInt>(bytes.size())));
        size_ += bytes.size() * copies;
    }
    std::uint32_t crc() const { return crc_; }
    std::uint64_t size() const { return size_; }

private:
    // One stream lives as long as the Deflater, so the output of successive add calls forms one
    // deflate stream.
    z_stream z_{};
    std::vector<unsigned char> buffer_ = std::vector<unsigned char>(1 << 16);
    // The running CRC-32 and length of everything counted so far, later written into the part's
    // headers.
    std::uint32_t crc_ = 0;
    std::uint64_t size_ = 0;
};

// One file of the package: its name, its deflated bytes, and the CRC and size of its uncompressed
// content.
struct Part {
    std::string name;
    std::string packed;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
};

// The whole text is packed in one call that ends the stream.
Part part(const std::string& name, const std::string& text)
{
    Deflater deflater;
    const std::string packed = deflater.add(text, Z_FINISH);
    return {name, packed, deflater.crc(), deflater.size()};
}

// head, then what more() makes until the part packs to about packedBytes,
// then tail.
Part filledPart(const std::string& name, const std::string& head, const std::function<std::string()>& more,
                const std::string& tail, std::size_t packedBytes)
{
    // The size is only approximate: the loop stops once the packed bytes come within 40000 of
    // packedBytes, and then the held-back output and the tail follow.
    Deflater deflater;
    std::string packed = deflater.add(head, Z_NO_FLUSH);
    // What deflate holds back is at most about its window.
    while (packed.size() + 40000 < packedBytes)
        packed += deflater.add(more(), Z_NO_FLUSH);
    packed += deflater.add(tail, Z_FINISH);
    return {name, packed, deflater.crc(), deflater.size()};
}

// head, then unit over and over until the part packs to about packedBytes,
// then tail: as tight as deflate packs, made in a moment.
Part bombPart(const std::string& name, const std::string& head, const std::string& unit, const std::string& tail,
              std::size_t packedBytes)
{
    // The block holds the most whole units that fit in 1 MiB. For the test with 1 MiB attributes,
    // that is a single element.
    const std::string block = repeated(unit, 1 << 20);
    Deflater deflater;
    std::string packed = deflater.add(head, Z_NO_FLUSH);
    // The first full flush emits the head and the first block, and it resets deflate's history, so
    // the next block packs with no back-references into them.
    packed += deflater.add(block, Z_FULL_FLUSH);
    // again packs one block from the reset state, and it ends in that same state, so its bytes
    // repeat exactly. Each appended copy therefore inflates to one more block.
    const std::string again = deflater.add(block, Z_FULL_FLUSH);
    // This is how many more copies fit, leaving 1000 bytes for the tail; it is 0 when none fit.
    // Example: packed 2000, again 1030, target 980000 gives (980000 - 2000 - 1030 - 1000) / 1030 =
    // 947.
    const std::size_t copies = packedBytes > packed.size() + again.size() + 1000
        ? (packedBytes - packed.size() - again.size() - 1000) / again.size()
        : 0;
    // copies + 1 copies are appended: the one whose block add already counted, and the copies that
    // count() adds next. This keeps the CRC and size in step with the packed bytes.
    for (std::size_t k = 0; k <= copies; ++k)
        packed += again;
    deflater.count(block, copies);
    // The tail ends the stream with Z_FINISH, after which crc() and size() are final.
    packed += deflater.add(tail, Z_FINISH);
    return {name, packed, deflater.crc(), deflater.size()};
}

// claimed, when not 0, stands for both sizes of every part in its headers.
std::string zipOf(const std::vector<Part>& parts, std::uint32_t claimed = 0)
{
    std::string out;
    std::string directory;
    for (const Part& p : parts) {
        // claimed replaces both sizes in the local header and in the central entry. The CRC stays
        // the real one.
        const std::uint32_t packed = claimed ? claimed : static_cast<std::uint32_t>(p.packed.size());
        const std::uint32_t size = claimed ? claimed : static_cast<std::uint32_t>(p.size);
        // These fields are shared by the local header and the central entry, in ZIP order: version
        // needed, flags, method 8 (deflate), time, date, CRC, packed size, size, name length and
        // extra length.
        const std::string common = le(20, 2) + le(0, 2) + le(8, 2) + le(0, 2) + le(0x21, 2) + le(p.crc, 4) +
                                   le(packed, 4) + le(size, 4) + le(p.name.size(), 2) + le(0, 2);
        // The central entry adds the version made by, comment, disk and attribute fields, and the
        // offset of its local header. That offset is out.size() taken before the header is
        // appended.
        directory += le(0x02014b50, 4) + le(20, 2) + common + le(0, 2) + le(0, 2) + le(0, 2) + le(0, 4) +
                     le(out.size(), 4) + p.name;
        out += le(0x04034b50, 4) + common + p.name + p.packed;
    }
    // The end record gives the entry count twice (this disk and all disks), the directory's size
    // and its offset. The count is 2 bytes wide, so it holds at most 65535 parts.
    const std::size_t directoryAt = out.size();
    out += directory + le(0x06054b50, 4) + le(0, 2) + le(0, 2) + le(parts.size(), 2) + le(parts.size(), 2) +
           le(directory.size(), 4) + le(directoryAt, 4) + le(0, 2);
    return out;
}

// The relationships point at /3D/3dmodel.model, the model part that every 3MF input here names.
const char* const kRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
    "Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
    "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/></Relationships>\n";
// A small model with one object of three vertices, left open at <triangles> so that each test
// inserts its own content before kModelTail.
const char* const kModelHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model unit=\"millimeter\" "
    "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\"><resources><object id=\"1\" "
    "type=\"model\"><mesh><vertices><vertex x=\"0\" y=\"0\" z=\"0\"/><vertex x=\"1\" y=\"0\" z=\"0\"/><vertex "
    "x=\"0\" y=\"1\" z=\"0\"/></vertices><triangles>";
const char* const kModelTail =
    "</triangles></mesh></object></resources><build><item objectid=\"1\"/></build></model>\n";

// The relationships part comes first, then the model.
std::string threeMf(const Part& model)
{
    return zipOf({part("_rels/.rels", kRelationships), model});
}

// A model whose triangles hold unit over and over, packed to nearly 1 MB.
std::string modelBomb(const std::string& unit, const std::string& head = kModelHead)
{
    // The model part gets kUnder - 20000 packed bytes, which leaves room for the relationships
    // part and the ZIP headers.
    return threeMf(bombPart("3D/3dmodel.model", head, unit, kModelTail, kUnder - 20000));
}

// ---- the inputs ----

struct Input {
    // The name is printed in the table. The bytes are made only when main calls the function.
    std::string name;
    std::function<std::string()> bytes;
};

std::vector<Input> inputs()
{
    std::vector<Input> list;
    auto add = [&](const std::string& name, std::function<std::string()> bytes) {
        list.push_back({name, std::move(bytes)});
    };
    // Twelve triangles, two per face of the unit cube. Coordinate k is entry k % 9 of triangle k /
    // 9; for example, k = 10 is the y of triangle 1's first vertex.
    const std::string cubeRecords = stlRecords(12, [](std::size_t k) {
        static const float corners[12][9] = {
            {0, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 0, 0, 1, 1, 0, 1, 0, 0}, {0, 0, 1, 1, 0, 1, 1, 1, 1},
            {0, 0, 1, 1, 1, 1, 0, 1, 1}, {0, 0, 0, 1, 0, 0, 1, 0, 1}, {0, 0, 0, 1, 0, 1, 0, 0, 1},
            {0, 1, 0, 0, 1, 1, 1, 1, 1}, {0, 1, 0, 1, 1, 1, 1, 1, 0}, {0, 0, 0, 0, 0, 1, 0, 1, 1},
            {0, 0, 0, 0, 1, 1, 0, 1, 0}, {1, 0, 0, 1, 1, 0, 1, 1, 1}, {1, 0, 0, 1, 1, 1, 1, 0, 1}};
        return corners[k / 9][k % 9];
    });
    // The reference input shows what a well-formed file costs, for comparison with the rows below.
    add("reference: closed cube, binary STL", [=] { return binaryStl("cube", 12, cubeRecords); });

    // Nothing, a byte, noise.
    add("empty", [] { return std::string(); });
    // The explicit length keeps the leading zero byte, which would otherwise end the literal. Each
    // input is named by the byte's value, such as "one byte 0".
    for (const char c : std::string("\0sPv\n", 5))
        add("one byte " + std::to_string(static_cast<int>(c)), [c] { return std::string(1, c); });
    // A binary STL needs 84 bytes for its 80-byte header and 4-byte count, so these sizes fall
    // just short of that point, at it, and past it. 134 adds one 50-byte record.
    for (const std::size_t n : {83u, 84u, 85u, 134u})
        add("random " + std::to_string(n) + " bytes", [n] { return randomBytes(n, static_cast<unsigned>(n)); });
    add("random bytes", [] { return randomBytes(kUnder - 1, 1); });
    add("zeros", [] { return std::string(kUnder - 1, '\0'); });
    add("random text, one line", [] {
        std::string text = randomBytes(kUnder - 1, 2);
        // Each byte becomes one of the 90 characters from '!' to 'z', so the text never holds a
        // line break.
        for (char& c : text)
            c = static_cast<char>('!' + static_cast<unsigned char>(c) % 90);
        return text;
    });

    // Binary STL: counts the bytes cannot hold, and the most triangles 1 MB
    // holds, welded apart or all at one point.
    const std::size_t mostRecords = (kUnder - 85) / 50;
    // mostRecords is (1000000 - 85) / 50 = 19998 records, 999984 bytes with the 84-byte head. This
    // input's count claims about four billion records over random bytes.
    add("binary STL, count 2^32-1", [] { return binaryStl("x", 0xffffffffu, randomBytes(kUnder - 100, 3)); });
    // The count claims 100 times the records that follow. The coordinates are random integers
    // turned into floats.
    add("binary STL, a hundredth of its count", [=] {
        std::mt19937 random(4);
        return binaryStl("x", static_cast<std::uint32_t>(mostRecords * 100),
                         stlRecords(mostRecords, [&](std::size_t) { return static_cast<float>(random()); }));
    });
    add("binary STL, just under a hundredth", [=] {
        // The count is one more than in the input above, and the records are all byte 1.
        return binaryStl("x", static_cast<std::uint32_t>(mostRecords * 100 + 1), std::string(mostRecords * 50, '\1'));
    });
    // The count matches, and every coordinate is random, so hardly any vertex is shared.
    add("binary STL, distinct vertices", [=] {
        std::mt19937 random(5);
        return binaryStl("x", static_cast<std::uint32_t>(mostRecords),
                         stlRecords(mostRecords, [&](std::size_t) { return static_cast<float>(random()); }));
    });
    // nanf("") gives a quiet NaN for every coordinate.
    add("binary STL, nan coordinates", [=] {
        return binaryStl("x", static_cast<std::uint32_t>(mostRecords),
                         stlRecords(mostRecords, [](std::size_t) { return std::nanf(""); }));
    });
    // A binary file whose header starts with "solid", the word an STL ASCII file starts with.
    add("binary STL headed 'solid'", [=] { return binaryStl("solid x", 12, cubeRecords); });

    // STL ASCII.
    const std::string facetHead = "facet normal 0 0 0\nouter loop\n";
    add("STL ASCII, huge numbers", [=] {
        return lines("solid x\n", [=](std::size_t) {
            // Values beyond float range, below its smallest, and spelled as inf and nan.
            return facetHead + "vertex 1e38 -3e38 3.4e38\nvertex 1e39 1e-46 -1e400\nvertex inf nan -inf\n"
                               "endloop\nendfacet\n";
        });
    });
    add("STL ASCII, a number of 999 900 digits", [=] {
        // One coordinate made of "1" followed by kUnder - 100 zeros.
        return "solid x\n" + facetHead + "vertex 1" + std::string(kUnder - 100, '0') + " 0 0\n";
    });
    // There is no line break, so the whole file is a single header line.
    add("STL ASCII, a name of 999 990 bytes", [] { return "solid " + std::string(kUnder - 10, 'n'); });
    add("STL ASCII, facets opened without end", [=] { return lines("solid x\n", facetHead); });
    add("STL ASCII, solids within solids", [] { return lines("", "solid x\n"); });
    // One facet that never ends, then a line break for each remaining byte.
    add("STL ASCII, empty lines", [] { return "solid x\nfacet\n" + std::string(kUnder - 20, '\n'); });
    add("STL ASCII, smallest facets, distinct vertices", [] {
        return lines("solid x\n", [](std::size_t k) {
            const std::string n = std::to_string(k);
            // Each facet's numbers are its index k, so no vertex repeats between facets. The
            // facets have no normal and no loop.
            return "facet\nvertex " + n + " 0 0\nvertex 0 " + n + " 0\nvertex 0 0 " + n + "\nendfacet\n";
        });
    });
    // A zero byte sits between the facet's head and its vertex.
    add("STL ASCII with a zero byte",
        [=] { return "solid x\n" + facetHead + std::string(1, '\0') + "vertex 0 0 0\n"; });

    // OBJ.
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // A vertex number no 64-bit integer holds.
    add("OBJ, vertex number beyond any", [=] { return triangle + "f 1 2 99999999999999999999999\n"; });
    // 4294967297 is 2^32 + 1, which modulo 2^32 is 1, a vertex that exists.
    add("OBJ, vertex 2^32+1", [=] { return triangle + "f 1 2 4294967297\n"; });
    // OBJ negative indices count back from the latest vertex, so every face names the same three
    // vertices.
    add("OBJ, negative vertex numbers", [=] { return lines(triangle, "f -3 -2 -1\n"); });
    add("OBJ, many faces", [=] { return lines(triangle, "f 1 2 3\n"); });
    // About 500000 corners, all naming vertex 3, each " 3" taking two bytes.
    add("OBJ, one face of 500 000 corners", [=] { return triangle + "f 1 2" + repeated(" 3", kUnder - 40) + "\n"; });
    add("OBJ, faces of 1 000 corners", [=] {
        // repeated fits 333 copies of " 1 2 3" in 2000 bytes, so each face lists 999 corners.
        return lines(triangle, "f" + repeated(" 1 2 3", 2000) + "\n");
    });
    add("OBJ, distinct vertices and faces", [] {
        return lines("", [](std::size_t k) {
            const std::string n = std::to_string(k);
            // Three new vertices per group, and one face on them by relative index.
            return "v " + n + " 0 0\nv 0 " + n + " 0\nv 0 0 " + n + "\nf -3 -2 -1\n";
        });
    });
    add("OBJ, vertices only",
        [] { return lines("", [](std::size_t k) { return "v " + std::to_string(k) + " 1 1\n"; }); });
    // A single vertex, followed only by comment lines.
    add("OBJ, comments", [] { return lines("v 0 0 0\n", "#\n"); });

    // 3MF: bombs packed to nearly 1 MB, tokens, depth, indices.
    add("3MF, degenerate triangles", [] { return modelBomb("<triangle v1=\"0\" v2=\"1\" v3=\"2\"/>"); });
    // Each unit below is repeated until the model packs to nearly 1 MB, so it inflates to many
    // times that.
    add("3MF, empty elements", [] { return modelBomb("<a/>"); });
    add("3MF, spaces", [] { return modelBomb(" "); });
    // "&#32;" is a character reference to a space.
    add("3MF, character references", [] { return modelBomb("&#32;"); });
    // Opening tags that are never closed, each one nested in the last.
    add("3MF, nested elements", [] { return modelBomb("<a>"); });
    add("3MF, attributes of 1 MiB", [] {
        // One element a little under 1 MiB, so each repeated block holds one copy of it.
        const std::string element = "<a b=\"" + std::string((1 << 20) - 100, 'x') + "\"/>";
        return modelBomb(element);
    });
    // The head opens an attribute value, and the repeated x's all fall inside it.
    add("3MF, an attribute over 1 MiB", [] { return modelBomb("x", std::string(kModelHead) + "<a b=\""); });
    add("3MF, distinct attribute names", [] {
        // The counter is shared through a pointer because std::function holds a copy of the
        // lambda. Each call continues the numbering a0, a1, ... from the last chunk.
        auto next = std::make_shared<std::size_t>(0);
        return threeMf(filledPart("3D/3dmodel.model", kModelHead, [next] {
            std::string chunk = "<a";
            for (int k = 0; k < 1000; ++k)
                chunk += " a" + std::to_string((*next)++) + "=\"\"";
            return chunk + "/>";
        }, kModelTail, kUnder - 20000));
    });
    add("3MF, distinct vertices and triangles", [] {
        // Object after object, each a mesh of its own.
        auto random = std::make_shared<std::mt19937>(6);
        // The head stops before kModelHead's object, so the part holds only the objects the filler
        // makes.
        const std::string head = std::string(kModelHead).substr(0, std::string(kModelHead).find("<object"));
        return threeMf(filledPart(
            "3D/3dmodel.model", head,
            [random] {
                // Every object has id 2. Its 3000 vertices have random x and y below 100000 and z
                // equal to their index, and 1000 triangles join them three by three.
                std::string object = "<object id=\"2\" type=\"model\"><mesh><vertices>";
                for (int k = 0; k < 3000; ++k)
                    object += "<vertex x=\"" + std::to_string((*random)() % 100000) + "\" y=\"" +
                              std::to_string((*random)() % 100000) + "\" z=\"" + std::to_string(k) + "\"/>";
                object += "</vertices><triangles>";
                for (int v = 0; v < 3000; v += 3)
                    object += "<triangle v1=\"" + std::to_string(v) + "\" v2=\"" + std::to_string(v + 1) +
                              "\" v3=\"" + std::to_string(v + 2) + "\"/>";
                return object + "</triangles></mesh></object>";
            },
            "</resources><build/></model>\n", kUnder - 20000));
    });
    add("3MF, vertex index 2^32-1", [] {
        // 4294967295 names a vertex far past the three the model has.
        return threeMf(part("3D/3dmodel.model", std::string(kModelHead) +
                                                    "<triangle v1=\"0\" v2=\"1\" v3=\"4294967295\"/>" + kModelTail));
    });
    add("3MF, entities of triangles", [] {
        std::string model = kModelHead;
        // The DOCTYPE goes after the XML declaration, before <model. Entity t is 3000 triangles of
        // 32 bytes, so each 4-byte "&t;" reference stands for 96000 bytes.
        model.insert(model.find("<model"), "<!DOCTYPE model [<!ENTITY t \"" +
                                               repeated("<triangle v1='0' v2='1' v3='2'/>", 3000) + "\">]>");
        return modelBomb("&t;", model);
    });
    add("3MF, relationships and model both bombs", [] {
        const std::string relationship =
            "<Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
            "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/></Relationships>";
        // Each part gets half the budget. The relationships part starts with no declaration or
        // namespace and ends in a real relationship.
        return zipOf({bombPart("_rels/.rels", "<Relationships>", "<a/>", relationship, kUnder / 2 - 20000),
                      bombPart("3D/3dmodel.model", kModelHead, "<a/>", kModelTail, kUnder / 2 - 20000)});
    });
    // Both sizes of each part claim 0x7fffffff bytes, while the data and CRC stay real.
    add("3MF, sizes claimed 2 GiB", [] {
        return zipOf({part("_rels/.rels", kRelationships),
                      part("3D/3dmodel.model", std::string(kModelHead) + kModelTail)},
                     0x7fffffffu);
    });
    add("3MF, 9 000 parts", [] {
        std::vector<Part> parts = {part("_rels/.rels", kRelationships),
                                   part("3D/3dmodel.model", std::string(kModelHead) + kModelTail)};
        // The 9000 empty parts are named p/0 to p/8999, within the 2-byte count of the end record.
        for (int k = 0; k < 9000; ++k)
            parts.push_back(part("p/" + std::to_string(k), ""));
        return zipOf(parts);
    });
    // The model part holds OBJ text instead of XML.
    add("3MF, a model that is OBJ", [=] { return threeMf(part("3D/3dmodel.model", triangle + "f 1 2 3\n")); });
    add("OBJ, then noise", [] { return "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n" + randomBytes(kUnder - 100, 8); });
    add("STL ASCII head, then a binary STL", [=] {
        // An STL ASCII opening, followed directly by the bytes of the binary cube.
        return "solid x\nfacet normal 0 0 1\n" + binaryStl("x", 12, cubeRecords);
    });
    // The 4-byte signature of a ZIP local header, then noise.
    add("ZIP signature, then noise", [] { return "PK\x03\x04" + randomBytes(kUnder - 10, 7); });
    return list;
}

// ---- running korvante-cli ----

struct Run {
    // Wall seconds, the child's CPU seconds, its peak megabytes and its exit code. The exit code
    // is -1 until set.
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    double megabytes = 0.0;
    int exitCode = -1;
    std::string said;  // the first line of its error output
};

// Returns an empty string when the file is empty or cannot be opened.
std::string firstLine(const fs::path& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// korvante-cli --check with the file's name, or "-" and the file through a
// pipe the benchmark writes into.
Run checkOnce(const fs::path& file, bool piped, const fs::path& folder)
{
    // These are used only for the pipe route: [0] is the read end given to the check, [1] the
    // write end the benchmark feeds.
    int pipeEnds[2] = {-1, -1};
    if (piped && ::pipe(pipeEnds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const fs::path errors = folder / "stderr.txt";
    // KORVANTE_CLI gives the program's path. "-" makes it read standard input.
    std::string program = KORVANTE_CLI, check = "--check", name = piped ? "-" : file.string();
    char* argv[] = {program.data(), check.data(), name.data(), nullptr};
    // The clock starts before fork, so the wall time includes starting the process.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Without a pipe, standard input is /dev/null. Standard output is dropped, and standard
        // error goes to stderr.txt, emptied on every run.
        const int in = piped ? pipeEnds[0] : ::open("/dev/null", O_RDONLY);
        const int out = ::open("/dev/null", O_WRONLY);
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // The child closes its copy of the write end, so the check sees the end of input once the
        // benchmark closes its own.
        if (piped)
            ::close(pipeEnds[1]);
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    // The parent keeps only the write end and feeds the file in 64 KiB blocks.
    if (piped) {
        ::close(pipeEnds[0]);
        std::ifstream in(file, std::ios::binary);
        std::vector<char> block(1 << 16);
        // A refusal may come before the last byte: the write then fails.
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
            const char* at = block.data();
            // A write may take only part of the bytes; the loop carries on from where the last
            // write stopped.
            for (auto left = static_cast<std::size_t>(in.gcount()); left > 0;) {
                const ssize_t wrote = ::write(pipeEnds[1], at, left);
                // Because main ignores SIGPIPE, a check that has already exited makes write fail
                // rather than end the benchmark. The rest of the block is then skipped.
                if (wrote <= 0)
                    break;
                at += wrote;
                left -= static_cast<std::size_t>(wrote);
            }
        }
        ::close(pipeEnds[1]);
    }
    // wait4 reports the child's own resource usage, separate from the benchmark's.
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // ru_maxrss counts kilobytes on Linux.
    run.megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // A run killed by a signal gets 128 plus the signal's number, as shells report it. A failed
    // execv shows as 127.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.said = firstLine(errors);
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    ::signal(SIGPIPE, SIG_IGN);
    bool ownFolder = false;
    const fs::path folder = benchFolder(argc, argv, "check-hostile", ownFolder);
    // The run count is at least 1. A non-number gives atoi's 0, and so 1.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    struct Made {
        std::string name;
        fs::path path;
        std::size_t bytes;
    };
    std::vector<Made> made;
    // Every input is made and written before any check runs, and its bytes are freed once written.
    for (const Input& input : inputs()) {
        const std::string bytes = input.bytes();
        if (bytes.size() >= kUnder) {
            std::fprintf(stderr, "%s: %zu bytes, not under 1 MB\n", input.name.c_str(), bytes.size());
            return 1;
        }
        // Files are named by position: input-0, input-1, and so on.
        const fs::path path = folder / ("input-" + std::to_string(made.size()));
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        made.push_back({input.name, path, bytes.size()});
    }

    // The load is printed so that the wall times can be read against how busy the machine was.
    double load[3] = {0, 0, 0};
    ::getloadavg(load, 3);
    std::printf("load average %.2f %.2f %.2f on %ld cores\n", load[0], load[1], load[2],
                ::sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("%zu inputs under 1 MB, each as a file and through a pipe, least of %d runs; aim %.0f s, %.0f MB\n",
                made.size(), runs, kAimSeconds, kAimMegabytes);
    std::printf("%-46s %7s %4s %4s %7s %7s %7s  %s\n", "input", "bytes", "via", "exit", "wall s", "cpu s", "MB",
                "first line of stderr");
    // Each Worst keeps the largest value seen and the row that showed it.
    struct Worst {
        double value = 0.0;
        std::string what;
    } slowest, busiest, largest;
    int missed = 0;
    for (const Made& m : made) {
        for (const bool piped : {false, true}) {
            Run least;
            // The times start at 1e9, so the first run always replaces them.
            least.seconds = least.cpuSeconds = 1e9;
            for (int r = 0; r < runs; ++r) {
                const Run run = checkOnce(m.path, piped, folder);
                // Memory keeps the largest of the runs and CPU time the least. The exit code and
                // stderr line come from the run with the least wall time.
                least.megabytes = std::max(least.megabytes, run.megabytes);
                least.cpuSeconds = std::min(least.cpuSeconds, run.cpuSeconds);
                if (run.seconds < least.seconds) {
                    least.seconds = run.seconds;
                    least.exitCode = run.exitCode;
                    least.said = run.said;
                }
            }
            // Only CPU time and memory mark a row. Wall time is printed but never judged.
            const bool over = least.cpuSeconds > kAimSeconds || least.megabytes > kAimMegabytes;
            missed += over ? 1 : 0;
            const std::string what = m.name + (piped ? " (pipe)" : " (file)");
            // On a tie, each worst figure keeps the row that reached the value first.
            for (auto [worst, value] : {std::pair{&slowest, least.seconds}, std::pair{&busiest, least.cpuSeconds},
                                        std::pair{&largest, least.megabytes}})
                if (value > worst->value)
                    *worst = {value, what};
            std::printf("%-46s %7zu %4s %4d %7.3f %7.3f %7.1f  %s%s\n", m.name.c_str(), m.bytes,
                        piped ? "pipe" : "file", least.exitCode, least.seconds, least.cpuSeconds, least.megabytes,
                        over ? "OVER THE AIM " : "", least.said.substr(0, 90).c_str());
        }
        // Each input is removed once both routes have run.
        fs::remove(m.path);
    }
    fs::remove(folder / "stderr.txt");
    std::printf("worst wall time: %.3f s, %s\n", slowest.value, slowest.what.c_str());
    std::printf("worst CPU time: %.3f s, %s\n", busiest.value, busiest.what.c_str());
    std::printf("worst peak memory: %.1f MB, %s\n", largest.value, largest.what.c_str());
    std::printf("%s\n", missed ? "the aim is missed" : "the aim is met");
    // Only a folder made by benchFolder is removed. A folder given as argv[1] is kept.
    if (ownFolder)
        fs::remove_all(folder);
    // The exit code is 1 when any row missed the aim, so scripts can act on the result.
    return missed ? 1 : 0;
}
