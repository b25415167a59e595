#include "image/picture_kind.h"

#include <algorithm>
#include <iterator>

namespace korvante {

namespace {

template <std::size_t N>
bool startsWith(const unsigned char* head, std::size_t size, const unsigned char (&signature)[N])
{
    return size >= N && std::equal(std::begin(signature), std::end(signature), head);
}

}  // namespace

PictureKind detectPictureKind(const unsigned char* head, std::size_t size)
{
    static const unsigned char bmp[] = {'B', 'M'};
    static const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF};
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (startsWith(head, size, bmp))
        return PictureKind::Bmp;
    if (startsWith(head, size, jpeg))
        return PictureKind::Jpeg;
    if (startsWith(head, size, png))
        return PictureKind::Png;
    return PictureKind::Unknown;
}

}  // namespace korvante
