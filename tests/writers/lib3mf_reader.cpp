/*
 * Reads a 3MF file through lib3mf's C interface into a Lib3mfModel, so the writer tests can check
 * their output against a reader that shares no code with the writer. readWithLib3mf creates a
 * model and queries a "3mf" reader for it, then reads the file. From the model it collects the
 * unit, every metadata pair, the vertices and triangles of the first mesh object, and counts of
 * mesh objects and build items. A failure to create, query or read ends early, with lib3mf's
 * message in result.error and the handles taken so far released.
 */
#include "lib3mf_reader.h"

#include <Model/COM/NMR_DLLInterfaces.h>

namespace korvante::test {
namespace {

using namespace NMR;

// lib3mf keeps the code and text of the last failing call on a handle; a null text becomes an
// empty message.
std::string lastError(PLib3MFBase* instance)
{
    DWORD code = 0;
    LPCSTR message = nullptr;
    lib3mf_getlasterror(instance, &code, &message);
    return "lib3mf error " + std::to_string(code) + ": " + (message ? message : "");
}

// Uses the two-call pattern: the first call, with a null buffer, only asks for the length; the
// second fills a buffer of that length plus one.
std::string metadataText(PLib3MFModel* model, DWORD index, bool key)
{
    ULONG needed = 0;
    // The key and value getters share one signature, so a single pointer selects which one both
    // calls use.
    auto get = key ? lib3mf_model_getmetadatakeyutf8 : lib3mf_model_getmetadatavalueutf8;
    get(model, index, nullptr, 0, &needed);
    std::string text(needed + 1, '\0');
    get(model, index, text.data(), static_cast<ULONG>(text.size()), &needed);
    // Cuts the text to the length the second call reports, dropping the spare terminator room.
    text.resize(needed);
    return text;
}

}  // namespace

Lib3mfModel readWithLib3mf(const std::string& path)
{
    Lib3mfModel result;
    PLib3MFModel* model = nullptr;
    if (lib3mf_createmodel(&model) != LIB3MF_OK) {
        result.error = "cannot create a lib3mf model";
        return result;
    }
    PLib3MFModelReader* reader = nullptr;
    if (lib3mf_model_queryreader(model, "3mf", &reader) != LIB3MF_OK) {
        result.error = lastError(model);
        lib3mf_release(model);
        return result;
    }
    if (lib3mf_reader_readfromfileutf8(reader, path.c_str()) != LIB3MF_OK) {
        result.error = lastError(reader);
        lib3mf_release(reader);
        lib3mf_release(model);
        return result;
    }
    lib3mf_release(reader);

    DWORD unit = 0;
    lib3mf_model_getunit(model, &unit);
    // Only the two units the writers emit get names; any other unit reads as "other".
    result.unit = unit == MODELUNIT_MILLIMETER ? "millimeter" : unit == MODELUNIT_INCH ? "inch" : "other";

    DWORD metadataCount = 0;
    lib3mf_model_getmetadatacount(model, &metadataCount);
    // A key that appears twice keeps the value of its later index.
    for (DWORD i = 0; i < metadataCount; ++i)
        result.metadata[metadataText(model, i, true)] = metadataText(model, i, false);

    PLib3MFModelResourceIterator* objects = nullptr;
    lib3mf_model_getmeshobjects(model, &objects);
    BOOL hasNext = false;
    while (lib3mf_resourceiterator_movenext(objects, &hasNext) == LIB3MF_OK && hasNext) {
        PLib3MFModelResource* object = nullptr;
        lib3mf_resourceiterator_getcurrent(objects, &object);
        // Counts every mesh object but copies geometry from the first only; the post-increment
        // tests the count before raising it.
        if (result.meshObjects++ == 0) {
            DWORD vertexCount = 0, triangleCount = 0;
            lib3mf_meshobject_getvertexcount(object, &vertexCount);
            lib3mf_meshobject_gettrianglecount(object, &triangleCount);
            std::vector<MODELMESHVERTEX> vertices(vertexCount);
            std::vector<MODELMESHTRIANGLE> triangles(triangleCount);
            lib3mf_meshobject_getvertices(object, vertices.data(), vertexCount, nullptr);
            lib3mf_meshobject_gettriangleindices(object, triangles.data(), triangleCount, nullptr);
            // Copies in lib3mf's index order, so element i matches vertex i of the written mesh
            // for expectSameMesh.
            for (const MODELMESHVERTEX& v : vertices)
                result.vertices.push_back({v.m_fPosition[0], v.m_fPosition[1], v.m_fPosition[2]});
            for (const MODELMESHTRIANGLE& t : triangles)
                result.triangles.push_back({t.m_nIndices[0], t.m_nIndices[1], t.m_nIndices[2]});
        }
        lib3mf_release(object);
    }
    lib3mf_release(objects);

    PLib3MFModelBuildItemIterator* items = nullptr;
    lib3mf_model_getbuilditems(model, &items);
    // Build items are only counted, not read.
    while (lib3mf_builditemiterator_movenext(items, &hasNext) == LIB3MF_OK && hasNext)
        ++result.buildItems;
    lib3mf_release(items);
    lib3mf_release(model);
    return result;
}

}  // namespace korvante::test
