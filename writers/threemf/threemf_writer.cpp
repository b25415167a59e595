/*
 * Writes an IndexedMesh as a 3MF package made of two fixed XML parts and a model part whose text
 * is built and deflated in pieces. modelUnits splits the model into an ordered list of units:
 * fixed XML text around runs of at most kElementsPerUnit vertices or triangles. ModelSource serves
 * that list to libzip as a source. On open it starts an OrderedFormatting pool that formats and
 * deflates each unit and computes its CRC, and each read passes the compressed bytes on while
 * folding sizes and CRCs together. write3mf adds the three parts to a ZipTarget; when close fails,
 * it returns false if progress cancelled, rethrows what the source caught, or passes libzip's
 * error on.
 */
#include "writers/threemf/threemf_writer.h"

#include <memory>
#include <vector>

#include <zlib.h>

#include "relief/errors.h"
#include "writers/mesh/mesh_text.h"
#include "writers/ordered_formatting.h"
#include "writers/threemf/zip_target.h"

namespace korvante {
namespace {

// About 1.6 MB of model text per unit: large enough that a unit's fresh
// deflate stream loses little, small enough that the units in flight stay a
// few megabytes.
constexpr std::size_t kElementsPerUnit = 32768;

// Gives content types for the rels and model extensions, which the other two parts use.
constexpr char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"model\" ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>"
    "</Types>\n";

// Points the package's root relationship at the model part that write3mf adds as 3D/3dmodel.model.
constexpr char kRelationships[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
    "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>"
    "</Relationships>\n";

// Replaces each of the five XML special characters with its entity, so a title may hold quotes or
// angle brackets inside the metadata element; all other bytes, UTF-8 sequences included, pass
// through unchanged.
std::string escapeXml(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// One piece of the model. Text units carry their XML in text, while Vertices and Triangles units
// name the range [first, first + count) of the mesh, to be formatted later.
struct Unit {
    enum Kind { Text, Vertices, Triangles } kind = Text;
    std::uint64_t first = 0;
    std::size_t count = 0;
    std::string text;
};

// The list begins and ends with Text units and has one Text unit between the vertex and triangle
// runs, so an empty mesh still yields a well-formed model of three units.
std::vector<Unit> modelUnits(const IndexedMesh& mesh, MeshUnit unit, const std::string& title)
{
    std::vector<Unit> units;
    units.push_back({Unit::Text, 0, 0,
                     std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<model unit=\"")
                         + (unit == MeshUnit::Inch ? "inch" : "millimeter")
                         + "\" xml:lang=\"en-US\" "
                           "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\">\n"
                           "<metadata name=\"Title\">"
                         + escapeXml(title) + "</metadata>\n<metadata name=\"Application\">"
                         + escapeXml(meshApplicationName())
                         + "</metadata>\n<resources>\n<object id=\"1\" type=\"model\">\n<mesh>\n"
                           "<vertices>\n"});
    // With kElementsPerUnit at 32768, 70000 vertices become units starting at 0, 32768 and 65536,
    // with counts 32768, 32768 and 4464.
    for (std::uint64_t first = 0; first < mesh.vertexCount(); first += kElementsPerUnit)
        units.push_back({Unit::Vertices, first,
                         static_cast<std::size_t>(std::min<std::uint64_t>(kElementsPerUnit, mesh.vertexCount() - first)),
                         {}});
    units.push_back({Unit::Text, 0, 0, "</vertices>\n<triangles>\n"});
    for (std::uint64_t first = 0; first < mesh.triangleCount(); first += kElementsPerUnit)
        units.push_back({Unit::Triangles, first,
                         static_cast<std::size_t>(std::min<std::uint64_t>(kElementsPerUnit, mesh.triangleCount() - first)),
                         {}});
    units.push_back({Unit::Text, 0, 0,
                     "</triangles>\n</mesh>\n</object>\n</resources>\n<build>\n"
                     "<item objectid=\"1\"/>\n</build>\n</model>\n"});
    return units;
}

// Fills text with the unit's share of the model: fixed units are copied, and mesh units are
// formatted line by line from the mesh.
void formatUnit(const IndexedMesh& mesh, const Unit& unit, std::string& text)
{
    if (unit.kind == Unit::Text) {
        text = unit.text;
        return;
    }
    // Upper bound on one element line, passed to the formatters so they can size their room per
    // line; it must grow if the markup around the three values grows.
    constexpr std::size_t kMaxLineChars = 3 * (kMaxFloatChars + 6) + 16;
    if (unit.kind == Unit::Vertices) {
        // Each lambda writes one element at cursor and returns the end of what it wrote.
        formatVertexLines(mesh, unit.first, unit.count, kMaxLineChars, text, [](char* cursor, const MeshVertex& v) {
            cursor = appendText(cursor, "<vertex x=\"");
            cursor = appendFloat(cursor, v.x);
            cursor = appendText(cursor, "\" y=\"");
            cursor = appendFloat(cursor, v.y);
            cursor = appendText(cursor, "\" z=\"");
            cursor = appendFloat(cursor, v.z);
            return appendText(cursor, "\"/>\n");
        });
    } else {
        formatTriangleLines(mesh, unit.first, unit.count, kMaxLineChars, text, [](char* cursor, const MeshTriangle& t) {
            cursor = appendText(cursor, "<triangle v1=\"");
            cursor = appendIndex(cursor, t.a);
            cursor = appendText(cursor, "\" v2=\"");
            cursor = appendIndex(cursor, t.b);
            cursor = appendText(cursor, "\" v3=\"");
            cursor = appendIndex(cursor, t.c);
            return appendText(cursor, "\"/>\n");
        });
    }
}

// Each unit is a raw deflate stream of its own that ends on a byte boundary
// (a sync flush), so the units joined in order are one valid deflate stream,
// as pigz makes them; only the last one is final.
void deflateUnit(const std::string& text, bool last, std::string& packed)
{
    // Negative window bits give raw deflate with no zlib header or trailer, which is what a ZIP
    // entry holds; each unit gets a fresh stream, so no history carries over between units.
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw FileError(ProblemId::ThreeMfCompressionOutOfMemory);
    // Starts from deflateBound plus some slack; the loop doubles the buffer whenever deflate runs
    // out of output room.
    packed.resize(deflateBound(&stream, text.size()) + 64);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    // Only the last unit finishes the stream; the others end on a sync flush so that the next
    // unit's bytes can follow.
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        // Output resumes at total_out, so bytes already produced stay in place after a resize has
        // moved the buffer.
        stream.next_out = reinterpret_cast<Bytef*>(packed.data()) + stream.total_out;
        stream.avail_out = static_cast<uInt>(packed.size() - stream.total_out);
        const int result = deflate(&stream, flush);
        // A sync flush is complete once all input is consumed and output room is left over; if
        // avail_out reached zero, deflate may still hold output, so the loop runs again with a
        // larger buffer.
        const bool done = last ? result == Z_STREAM_END : (stream.avail_in == 0 && stream.avail_out > 0);
        if (done)
            break;
        // Z_BUF_ERROR only means no progress was possible for lack of room, which the resize below
        // handles.
        if (result != Z_OK && result != Z_BUF_ERROR) {
            deflateEnd(&stream);
            throw FileError(ProblemId::ThreeMfCannotCompress);
        }
        packed.resize(packed.size() * 2);
    }
    // Trims packed to the compressed bytes actually produced.
    packed.resize(stream.total_out);
    deflateEnd(&stream);
}

// The model file as a libzip source that hands over data already deflated,
// with its CRC and sizes known once the last unit is read: libzip then copies
// it into the archive instead of compressing it once more on one core.
// One unit of the model, compressed, with what the archive's entry needs of
// the text before compression.
struct PackedUnit {
    std::string packed;
    std::string text;
    // crc covers text alone; nextUnit combines these values in turn into the entry's CRC, using
    // the length of text.
    std::uint32_t crc = 0;
};

// libzip keeps this object's address from makeSource and calls handle through it until the source
// is freed, so the object must live at least that long.
class ModelSource {
public:
    ModelSource(const IndexedMesh& mesh, MeshUnit unit, const std::string& title,
                const MeshProgress& progress)
        : mesh_(mesh), units_(modelUnits(mesh, unit, title)), progress_(progress)
    {
        zip_error_init(&error_);
        // total_ counts vertices and triangles together, the scale that progress is reported
        // against.
        total_ = mesh.vertexCount() + mesh.triangleCount();
    }
    ~ModelSource() { zip_error_fini(&error_); }

    zip_source_t* makeSource()
    {
        zip_error_t error;
        zip_error_init(&error);
        // The source takes this object as its user data, which callback casts back; the local
        // error serves creation only.
        zip_source_t* source = zip_source_function_create(&ModelSource::callback, this, &error);
        zip_error_fini(&error);
        if (!source)
            throw FileError(ProblemId::ThreeMfCannotAddModel);
        return source;
    }

    bool cancelled() const { return cancelled_; }
    // What stopped the source, kept because exceptions must not cross libzip.
    std::exception_ptr failure() const { return failure_; }

private:
    // Static trampoline with the C signature that libzip expects.
    static zip_int64_t callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<ModelSource*>(self)->handle(data, length, command);
    }

    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        try {
            switch (command) {
            // OPEN resets all read state and starts a new pool, so the model is produced afresh
            // each time libzip opens the source.
            case ZIP_SOURCE_OPEN:
                open();
                return 0;
            case ZIP_SOURCE_READ:
                return read(static_cast<char*>(data), length);
            case ZIP_SOURCE_CLOSE:
                // Dropping the pool on close discards any units still being packed.
                packing_.reset();
                return 0;
            // Declares the data as already deflated; sizes and CRC are reported only once the last
            // unit has been read and they are complete.
            case ZIP_SOURCE_STAT: {
                zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
                if (!st)
                    return -1;
                zip_stat_init(st);
                st->valid = ZIP_STAT_COMP_METHOD;
                st->comp_method = ZIP_CM_DEFLATE;
                if (finished_) {
                    st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC;
                    st->size = plainSize_;
                    st->comp_size = packedSize_;
                    st->crc = crc_;
                }
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&error_, data, length);
            case ZIP_SOURCE_FREE:
                return 0;
            case ZIP_SOURCE_SUPPORTS:
                // Declares only the readable command set, so libzip reads the model front to back.
                return ZIP_SOURCE_SUPPORTS_READABLE;
            default:
                zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
                return -1;
            }
        } catch (...) {
            packing_.reset();
            if (!failure_)
                failure_ = std::current_exception();
            zip_error_set(&error_, ZIP_ER_INTERNAL, 0);
            return -1;
        }
    }

    void open()
    {
        // crc32 with no data gives the starting value that crc32_combine builds on.
        crc_ = crc32(0, nullptr, 0);
        plainSize_ = packedSize_ = done_ = 0;
        finished_ = false;
        current_ = nullptr;
        offset_ = 0;
        handed_ = 0;
        // The pool calls the lambda once per unit index; only the last index gets the final
        // deflate block, matching deflateUnit's rule.
        packing_ = std::make_unique<Units>(units_.size(), [this](std::size_t index, PackedUnit& unit, unsigned) {
            formatUnit(mesh_, units_[index], unit.text);
            deflateUnit(unit.text, index + 1 == units_.size(), unit.packed);
            unit.crc = static_cast<std::uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(unit.text.data()), static_cast<uInt>(unit.text.size())));
        });
    }

    // Fills up to length bytes, crossing unit boundaries as needed, and returns fewer only when
    // the model ends, or -1 on cancel.
    zip_int64_t read(char* data, zip_uint64_t length)
    {
        zip_uint64_t copied = 0;
        while (copied < length) {
            // A new unit is needed when none is current yet or the current one has been fully
            // copied.
            if (!current_ || offset_ == current_->packed.size()) {
                if (finished_)
                    break;
                if (!nextUnit())
                    return -1;
                continue;
            }
            const std::size_t n = static_cast<std::size_t>(
                std::min<zip_uint64_t>(length - copied, current_->packed.size() - offset_));
            std::copy_n(current_->packed.data() + offset_, n, data + copied);
            offset_ += n;
            copied += n;
        }
        return static_cast<zip_int64_t>(copied);
    }

    bool nextUnit()
    {
        // Progress is counted for the unit just finished, before the next one is requested;
        // handed_ - 1 is that unit's index.
        if (current_) {
            const Unit& unit = units_[handed_ - 1];
            done_ += unit.count;
            // Text units have count 0 and report nothing. A false from progress drops the pool and
            // gives libzip ZIP_ER_CANCELLED, which write3mf turns into false.
            if (unit.kind != Unit::Text && progress_ && !progress_(done_, total_)) {
                cancelled_ = true;
                packing_.reset();
                zip_error_set(&error_, ZIP_ER_CANCELLED, 0);
                return false;
            }
        }
        // A null result marks the end of the model.
        current_ = packing_->next();
        offset_ = 0;
        if (!current_) {
            finished_ = true;
            return true;
        }
        ++handed_;
        // crc32_combine joins the running CRC with this unit's CRC, given the unit's plain length,
        // so the result equals the CRC of the whole text read so far.
        crc_ = static_cast<std::uint32_t>(crc32_combine(crc_, current_->crc, static_cast<z_off_t>(current_->text.size())));
        plainSize_ += current_->text.size();
        packedSize_ += current_->packed.size();
        return true;
    }

    const IndexedMesh& mesh_;
    std::vector<Unit> units_;
    const MeshProgress& progress_;
    std::exception_ptr failure_;
    zip_error_t error_;
    using Units = OrderedFormatting<std::size_t, PackedUnit>;
    std::unique_ptr<Units> packing_;
    const PackedUnit* current_ = nullptr;
    std::size_t offset_ = 0;
    std::size_t handed_ = 0;
    std::uint64_t done_ = 0;
    std::uint64_t total_ = 0;
    std::uint32_t crc_ = 0;
    std::uint64_t plainSize_ = 0;
    std::uint64_t packedSize_ = 0;
    bool finished_ = false;
    bool cancelled_ = false;
};

}  // namespace

bool write3mf(std::ostream& out, const IndexedMesh& mesh, MeshUnit unit, const std::string& title,
              const MeshProgress& progress)
{
    // Declared first so that it outlives the archive, which calls it until freed.
    ModelSource model(mesh, unit, title, progress);
    // The fixed parts are kept as text by the target; the model comes from the callback source,
    // which libzip reads during close.
    ZipTarget target(out);
    target.addText("[Content_Types].xml", kContentTypes);
    target.addText("_rels/.rels", kRelationships);
    target.addSource("3D/3dmodel.model", model.makeSource());
    // All formatting, compressing and writing happen inside close; the catch sorts a failure into
    // cancel, source exception or libzip error, in that order.
    try {
        target.close();
    } catch (...) {
        if (model.cancelled())
            return false;
        if (model.failure())
            std::rethrow_exception(model.failure());
        throw;
    }
    return true;
}

}  // namespace korvante
