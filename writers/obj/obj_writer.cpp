/*
 * Writes a mesh as OBJ text: a header comment and an optional object line, then all vertex lines,
 * then all face lines. The elements are cut into units of 65536, with vertex units numbered before
 * triangle units. OrderedFormatting formats them on several threads while this thread writes them
 * in index order and reports progress after each unit.
 */
#include "writers/obj/obj_writer.h"

#include <algorithm>

#include "writers/mesh/mesh_text.h"
#include "writers/ordered_formatting.h"

namespace korvante {
namespace {

constexpr std::size_t kElementsPerUnit = 65536;

// A name is one line: line breaks in a title would start a new statement.
std::string oneLine(const std::string& text)
{
    std::string line = text;
    // A CRLF break becomes two spaces.
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return line;
}

}  // namespace

bool writeObj(std::ostream& out, const IndexedMesh& mesh, MeshUnit unit, const std::string& title,
              const MeshProgress& progress)
{
    const std::uint64_t vertexCount = mesh.vertexCount();
    const std::uint64_t triangleCount = mesh.triangleCount();
    // Ceiling division: 100000 vertices give 2 units (65536 and 34464), and an empty mesh gives
    // none.
    const std::uint64_t vertexUnits = (vertexCount + kElementsPerUnit - 1) / kElementsPerUnit;
    const std::uint64_t triangleUnits = (triangleCount + kElementsPerUnit - 1) / kElementsPerUnit;

    out << "# " << meshApplicationName() << ", units: "
        << (unit == MeshUnit::Inch ? "inch" : "millimetre") << '\n';
    if (!title.empty())
        out << "o " << oneLine(title) << '\n';

    // Each text counts the vertices or triangles it holds, for the progress.
    struct Text {
        std::string text;
        std::size_t count = 0;
    };
    // E.g. with 2 vertex units, index 3 is the second triangle unit and starts at triangle 65536.
    OrderedFormatting<std::size_t, Text> texts(static_cast<std::size_t>(vertexUnits + triangleUnits), [&](std::size_t index, Text& unitText, unsigned) {
        if (index < vertexUnits) {
            const std::uint64_t first = index * kElementsPerUnit;
            const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kElementsPerUnit, vertexCount - first));
            // A vertex line is at most 2 + 3 × 20 + 3 = 65 characters, inside the 66 reserved.
            formatVertexLines(mesh, first, count, 3 * (kMaxFloatChars + 1) + 3, unitText.text,
                              [](char* cursor, const MeshVertex& v) {
                                  cursor = appendText(cursor, "v ");
                                  cursor = appendFloat(cursor, v.x);
                                  *cursor++ = ' ';
                                  cursor = appendFloat(cursor, v.y);
                                  *cursor++ = ' ';
                                  cursor = appendFloat(cursor, v.z);
                                  *cursor++ = '\n';
                                  return cursor;
                              });
            unitText.count = count;
        } else {
            const std::uint64_t first = (index - vertexUnits) * kElementsPerUnit;
            const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kElementsPerUnit, triangleCount - first));
            formatTriangleLines(mesh, first, count, 3 * (kMaxIndexChars + 1) + 3, unitText.text,
                                [](char* cursor, const MeshTriangle& t) {
                                    cursor = appendText(cursor, "f ");
                                    // OBJ numbers vertices from 1, so vertex 0 is written as 1;
                                    // widening first keeps the + 1 from wrapping.
                                    cursor = appendIndex(cursor, std::uint64_t{t.a} + 1);
                                    *cursor++ = ' ';
                                    cursor = appendIndex(cursor, std::uint64_t{t.b} + 1);
                                    *cursor++ = ' ';
                                    cursor = appendIndex(cursor, std::uint64_t{t.c} + 1);
                                    *cursor++ = '\n';
                                    return cursor;
                                });
            unitText.count = count;
        }
    });

    const std::uint64_t total = vertexCount + triangleCount;
    std::uint64_t done = 0;
    while (const Text* unitText = texts.next()) {
        out.write(unitText->text.data(), static_cast<std::streamsize>(unitText->text.size()));
        done += unitText->count;
        // A stop returns at once with only part of the mesh written, for the caller to discard.
        if (progress && !progress(done, total))
            return false;
    }
    // Flushing here lets a buffered write error show on out before true is returned.
    out.flush();
    return true;
}

}  // namespace korvante
