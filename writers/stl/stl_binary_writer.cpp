#include "writers/stl/stl_binary_writer.h"

#include "writers/stl/stl_binary.h"

namespace korvante {

void StlBinaryWriter::addSurface(const Quad3D& q)
{
    char* p = output_.reserve(2 * kStlBinaryFacetBytes);
    stlBinaryFacetRecords(reinterpret_cast<unsigned char*>(p), q);
    output_.commit(2 * kStlBinaryFacetBytes);
    facets_ += 2;
}

std::uint64_t StlBinaryWriter::finish()
{
    output_.finish();
    return facets_;
}

}  // namespace korvante
