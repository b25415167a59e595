#include "writers/stl/stl_binary_writer.h"

#include "writers/stl/stl_binary.h"

namespace korvante {

void StlBinaryWriter::AddSurface(const TQuad3D& q)
{
    char* p = output_.Reserve(2 * kStlBinaryFacetBytes);
    StlBinaryFacetRecords(reinterpret_cast<unsigned char*>(p), q);
    output_.Commit(2 * kStlBinaryFacetBytes);
    facets_ += 2;
}

std::uint64_t StlBinaryWriter::Finish()
{
    output_.Finish();
    return facets_;
}

}  // namespace korvante
