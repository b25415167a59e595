#include "writers/stl/stl_binary_writer.h"

#include "writers/stl/stl_binary.h"

namespace korvante {

namespace {

// Quads a batch: its 1.2 MB of records outgrow the file's buffer and go to the
// file without another copy.
constexpr std::size_t kBatchQuads = 12000;

}  // namespace

StlBinaryWriter::StlBinaryWriter(std::ostream& out)
    : out_(out),
      batches_(
          [](const std::vector<Quad3D>& quads, Records& records, unsigned) {
              records.resize(quads.size() * 2 * kStlBinaryFacetBytes);
              unsigned char* p = records.data();
              for (const Quad3D& q : quads) {
                  stlBinaryFacetRecords(p, q);
                  p += 2 * kStlBinaryFacetBytes;
              }
          },
          [this](Records& records) {
              out_.write(reinterpret_cast<const char*>(records.data()),
                         static_cast<std::streamsize>(records.size()));
          },
          2, kBatchQuads)
{
}

void StlBinaryWriter::addSurface(const Quad3D& q)
{
    batches_.add(q);
    facets_ += 2;
}

std::uint64_t StlBinaryWriter::finish()
{
    batches_.finish();
    return facets_;
}

}  // namespace korvante
