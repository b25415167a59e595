/*
 * Tells a picture's format from its first bytes. The fixed BMP, JPEG, PNG and TIFF signatures are
 * compared in turn; failing those, the first word is matched against the ESRI ASCII grid header
 * keywords.
 */
#include "image/picture_kind.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

namespace korvante {

namespace {

template <std::size_t N>
bool startsWith(const unsigned char* head, std::size_t size, const unsigned char (&signature)[N])
{
    // size >= N is tested first, so std::equal never reads past the bytes given; a file shorter
    // than a signature does not match it.
    return size >= N && std::equal(std::begin(signature), std::end(signature), head);
}

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A grid's header may put its keywords in any order, so any of them opens
// one; a whole word must follow, as text of another kind may begin alike.
bool startsLikeAsciiGrid(const unsigned char* head, std::size_t size)
{
    static constexpr std::string_view keywords[] = {
        "ncols", "nrows", "xllcorner", "xllcenter", "yllcorner", "yllcenter", "cellsize", "nodata_value"};
    // end becomes the length of the first word, up to its first blank.
    std::size_t end = 0;
    while (end < size && !isBlank(head[end]))
        ++end;
    // A first word that fills all bytes looked at cannot be checked whole, so it is refused.
    if (end == size)
        return false;  // no blank after the word in the bytes looked at
    for (const std::string_view keyword : keywords)
        if (keyword.size() == end &&
            std::equal(keyword.begin(), keyword.end(), head, [](char k, unsigned char c) {
                // The keywords are lower case, so "NCOLS" or "NoData_Value" match too.
                return k == std::tolower(c);
            }))
            return true;
    return false;
}

}  // namespace

PictureKind detectPictureKind(const unsigned char* head, std::size_t size)
{
    static const unsigned char bmp[] = {'B', 'M'};
    static const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF};
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static const unsigned char tiffIntel[] = {'I', 'I', 42, 0};
    static const unsigned char tiffMotorola[] = {'M', 'M', 0, 42};
    static const unsigned char bigTiffIntel[] = {'I', 'I', 43, 0};
    static const unsigned char bigTiffMotorola[] = {'M', 'M', 0, 43};
    if (startsWith(head, size, bmp))
        return PictureKind::Bmp;
    if (startsWith(head, size, jpeg))
        return PictureKind::Jpeg;
    if (startsWith(head, size, png))
        return PictureKind::Png;
    // Either byte order, with 42 for classic TIFF and 43 for BigTIFF.
    if (startsWith(head, size, tiffIntel) || startsWith(head, size, tiffMotorola) ||
        startsWith(head, size, bigTiffIntel) || startsWith(head, size, bigTiffMotorola))
        return PictureKind::Tiff;
    // The grid test comes after every binary signature.
    if (startsLikeAsciiGrid(head, size))
        return PictureKind::AsciiGrid;
    return PictureKind::Unknown;
}

}  // namespace korvante
