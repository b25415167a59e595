#include "image/picture_kind.h"

#include <algorithm>
#include <iterator>

namespace korvante {

namespace {

template <std::size_t N>
bool StartsWith(const unsigned char* head, std::size_t size, const unsigned char (&signature)[N])
{
    return size >= N && std::equal(std::begin(signature), std::end(signature), head);
}

}  // namespace

TPictureKind DetectPictureKind(const unsigned char* head, std::size_t size)
{
    static const unsigned char bmp[] = {'B', 'M'};
    static const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF};
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (StartsWith(head, size, bmp))
        return TPictureKind::Bmp;
    if (StartsWith(head, size, jpeg))
        return TPictureKind::Jpeg;
    if (StartsWith(head, size, png))
        return TPictureKind::Png;
    return TPictureKind::Unknown;
}

}  // namespace korvante
