#include "image/qt_picture_reader.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>

#include "image/gray_conversion.h"
#include "image/picture_error.h"

namespace korvante {

namespace {

// Qt refuses images above 128 MB by default; our own limits are checked from
// the header first, so Qt may allocate up to the largest picture they admit
// at 8 bytes a pixel (16-bit PNG).
void raiseQtAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr auto megabytes = static_cast<int>(kMaxPicturePixels * 8 / (1024 * 1024));
        QImageReader::setAllocationLimit(megabytes);
    });
}

// gray and colour of every palette entry; indices beyond the palette are black,
// as QImage itself shows them.
void convertIndexed(const QImage& image, HeightRaster& raster, GrayTally& tally)
{
    std::array<std::uint8_t, 256> grayOf{};
    std::array<bool, 256> colouredOf{};
    const QList<QRgb> palette = image.colorTable();
    for (qsizetype i = 0; i < palette.size() && i < 256; ++i) {
        const QRgb c = palette[i];
        grayOf[i] = static_cast<std::uint8_t>((qRed(c) + qGreen(c) + qBlue(c)) / 3);
        colouredOf[i] = qRed(c) != qGreen(c) || qRed(c) != qBlue(c);
    }
    // The tally follows from the indices in use, so the loop over the pixels
    // only looks up and marks.
    // The sizes are read once: every byte stored could alias them.
    std::array<bool, 256> used{};
    const std::int32_t width = raster.width();
    const std::int32_t height = raster.height();
    for (std::int32_t y = 0; y < height; ++y) {
        const uchar* in = image.constScanLine(y);
        std::uint8_t* out = raster.rowOf<std::uint8_t>(y);
        for (std::int32_t x = 0; x < width; ++x) {
            out[x] = grayOf[in[x]];
            used[in[x]] = true;
        }
    }
    for (std::size_t i = 0; i < used.size(); ++i) {
        if (used[i]) {
            tally.colorFound |= colouredOf[i];
            tally.seen[grayOf[i]] = true;
        }
    }
}

void convertRows(const QImage& image, HeightRaster& raster, GrayTally& tally)
{
    const std::int32_t w = raster.width();
    switch (image.format()) {
    case QImage::Format_Indexed8:
        convertIndexed(image, raster, tally);
        return;
    case QImage::Format_Grayscale8:
        for (std::int32_t y = 0; y < raster.height(); ++y)
            copyGray(image.constScanLine(y), w, raster.rowOf<std::uint8_t>(y), tally);
        return;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        for (std::int32_t y = 0; y < raster.height(); ++y)
            convertToGray(reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)), w,
                          raster.rowOf<std::uint8_t>(y), tally);
        return;
    case QImage::Format_RGB888:
        for (std::int32_t y = 0; y < raster.height(); ++y)
            convertToGray(image.constScanLine(y), w, raster.rowOf<std::uint8_t>(y), tally);
        return;
    default:
        // Rarer layouts (1-bit, 16-bit, 16 bits a channel) go through Qt's own
        // conversion one row at a time, so no second full-size copy is made.
        for (std::int32_t y = 0; y < raster.height(); ++y) {
            const QImage row = image.copy(0, y, w, 1).convertToFormat(QImage::Format_RGB888);
            if (row.isNull())
                throw std::bad_alloc();
            convertToGray(row.constScanLine(0), w, raster.rowOf<std::uint8_t>(y), tally);
        }
        return;
    }
}

}  // namespace

Picture readQtPicture(std::span<const std::uint8_t> bytes, const std::string& path,
                      const char* format, const std::function<void()>& decoded)
{
    raiseQtAllocationLimit();
    // The bytes stay where they are; the buffer only reads them.
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Qt reports a top-down bitmap with a negative height.
    const QSize size = reader.size();
    if (size == QSize(-1, -1))
        throw pictureError(path, Problem(ProblemId::PictureHeaderUnreadable,
                                         QByteArray(format).toUpper().toStdString(),
                                         reader.errorString().toStdString()));
    checkPictureSize(path, std::abs(qint64{size.width()}), std::abs(qint64{size.height()}));

    Picture picture;
    GrayTally tally;
    {
        QImage image;
        if (!reader.read(&image) || image.isNull())
            throw pictureError(path, Problem(ProblemId::PictureDataUndecodable,
                                             QByteArray(format).toUpper().toStdString(),
                                             reader.errorString().toStdString()));
        // Nothing reads the bytes after this.
        buffer.close();
        buffer.setData(QByteArray());
        if (decoded)
            decoded();
        picture.raster = HeightRaster(image.width(), image.height());
        convertRows(image, picture.raster, tally);
    }
    applyGrayTally(tally, picture);
    return picture;
}

}  // namespace korvante
