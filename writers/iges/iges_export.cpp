#include "writers/iges/iges_export.h"

#include <array>
#include <string>
#include <vector>

#include "relief/errors.h"
#include "relief/mapping.h"
#include "writers/iges/iges_document.h"
#include "writers/iges/iges_format.h"
#include "writers/iges/iges_limits.h"
#include "writers/iges/iges_pass.h"

namespace korvante {

namespace {

// Relief corners repeat the same few coordinates: each column's X, each
// row's Y and each gray's Z is formatted once per pass and reused.
class IgesConsumer : public QuadConsumer {
public:
    IgesConsumer(IgesDocument& doc, int stellen) : doc_(doc), stellen_(stellen) {}

    void BeginPass(const TReliefGrid& grid) override
    {
        Format(grid.X, x_);
        Format(grid.Y, y_);
        for (std::size_t g = 0; g < grid.Z.size(); ++g)
            z_[g] = Token(grid.Z[g]);
    }

    void AddSurface(const TQuad3D& q) override { doc_.IgesAddSurface(q, stellen_); }

    void AddReliefPiece(const TQuad3D& q, const TPieceRef& ref) override
    {
        if (x_.empty()) {  // no BeginPass: nothing cached
            AddSurface(q);
            return;
        }
        const std::string& x0 = x_[static_cast<std::size_t>(ref.C0)];
        const std::string& x1 = x_[static_cast<std::size_t>(ref.C1)];
        const std::string& y0 = y_[static_cast<std::size_t>(ref.R)];
        const std::string& y1 = y_[static_cast<std::size_t>(ref.R) + 1];
        doc_.IgesAddSurfaceTokens({x0, y0, z_[ref.G1], x1, y0, z_[ref.G2],
                                   x0, y1, z_[ref.G3], x1, y1, z_[ref.G4]});
    }

private:
    std::string Token(double v) const
    {
        std::string s;
        AppendIgesReal(s, v, stellen_);
        return s;
    }

    void Format(const std::vector<double>& values, std::vector<std::string>& tokens) const
    {
        tokens.clear();
        tokens.reserve(values.size());
        for (double v : values)
            tokens.push_back(Token(v));
    }

    IgesDocument& doc_;
    int stellen_;
    std::vector<std::string> x_, y_;
    std::array<std::string, 256> z_;
};

// With neither white cells left out nor runs merged the surface count is
// known before the pass; a relief that surely cannot fit fails at once
// instead of after a long pass.
void CheckBeforePass(const TPicture& picture, const TReliefSettings& settings,
                     const std::string& fileName, std::int64_t maxLines)
{
    if (settings.Transparent || settings.Optimieren)
        return;
    const std::int64_t w = picture.Raster.Width();
    const std::int64_t h = picture.Raster.Height();
    const std::int64_t surfaces =
        (w > 1 && h > 1 ? (w - 1) * (h - 1) : 0) + BoxFaceCount(settings, picture);
    const std::int64_t leastLines =
        surfaces * std::max(2, IgesMinLinesPerSurface(settings.Werte.Stellen));
    if (leastLines > maxLines)
        throw FormatLimitError(
            fileName + ": the relief has too many surfaces for IGES (" +
            std::to_string(surfaces) + " surfaces would pass the " + std::to_string(maxLines) +
            " lines a section may have). Turn on optimisation, use a smaller picture, or save "
            "as STL.");
}

}  // namespace

TPassResult WriteIgesWithOptions(std::ostream& out, const TPicture& picture,
                                 const TReliefSettings& settings, const std::string& sourceName,
                                 const std::string& fileName, PassObserver* observer,
                                 const TIgesOptions& options)
{
    CheckBeforePass(picture, settings, fileName, options.MaxSectionLines);
    IgesDocument doc(out, options);
    doc.IgesBegin(sourceName, fileName, IgesUnitCode(settings.UnitIndex));
    IgesConsumer consumer(doc, settings.Werte.Stellen);
    const TPassResult result = ComputeSurfaces(picture, settings, consumer, observer);
    if (!result.Cancelled)
        doc.IgesFinish();
    return result;
}

TPassResult WriteIges(std::ostream& out, const TPicture& picture, const TReliefSettings& settings,
                      const std::string& sourceName, const std::string& fileName,
                      PassObserver* observer)
{
    return WriteIgesWithOptions(out, picture, settings, sourceName, fileName, observer, {});
}

}  // namespace korvante
