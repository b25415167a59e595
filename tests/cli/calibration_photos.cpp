/*
 * Renders synthetic 8-bit gray photos of a back-lit wedge or plate for the calibration tests. Each
 * public writer reduces its input to a thickness function of the object's pixel coordinates and
 * passes it to writePhoto. writePhoto computes linear light as lightLevel times a lamp gradient
 * times transmittance raised to that thickness, box-blurs it, clips and encodes it as sRGB, adds
 * seeded Gaussian noise and writes it. writeWedgePhoto gives each 30-column band one step, while
 * writePlatePhoto rasterises a mesh's upward-facing triangles into a height map over its outline.
 */
#include "calibration_photos.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

#include "support/gray_picture.h"

namespace korvante::clitest {

namespace {

// Ten steps of 30 columns each make a 300 by 40 wedge photo.
constexpr int kStepPixels = 30;
constexpr int kHeight = 40;
// The blur window is (2 * 3 + 1)^2 = 49 pixels.
constexpr int kBlurRadius = 3;

// The sRGB transfer curve from linear light in 0..1 to encoded gray, for example 0.5 encodes to
// about 0.735.
double encode(double linear)
{
    // Below 0.0031308 the curve is a straight line, which keeps it continuous near black.
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

}  // namespace

// With thinnest 0.6 and thickest 3.0 the steps are 0.2667 apart: 0.6, 0.8667, and so on up to
// exactly 3.0 at i = 9.
std::vector<double> wedgeThicknesses(double thinnest, double thickest)
{
    std::vector<double> d;
    for (int i = 0; i < 10; ++i)
        d.push_back(thinnest + (thickest - thinnest) * i / 9.0);
    return d;
}

namespace {

// The photo of light L * lamp * T1^thickness(x, y), x and y as the photo
// shows them, blurred, encoded as sRGB, noise added.
void writePhoto(const std::string& path, const WedgePhoto& photo, int width, int height,
                const std::function<double(int x, int y)>& thickness)
{
    std::vector<double> light(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The thickness is looked up in the object's coordinates, while the pixel stays at (x,
            // y). Turning flips both axes and mirroring flips x, so when both are set the two x
            // flips cancel and only y is flipped.
            const int fx = photo.mirrored != photo.turned ? width - 1 - x : x;
            const int fy = photo.turned ? height - 1 - y : y;
            // The lamp uses the photo's own coordinates, not the flipped ones, so it stays fixed
            // to the picture. Each factor runs from 1 - g/2 at the left or top to almost 1 + g/2.
            const double lamp = (1.0 + photo.gradientAcross * (x / double(width) - 0.5)) *
                                (1.0 + photo.gradientUp * (y / double(height) - 0.5));
            light[static_cast<std::size_t>(y * width + x)] =
                photo.lightLevel * lamp * std::pow(photo.transmittance, thickness(fx, fy));
        }
    // The blur mixes light, as the lens does, before the camera encodes it.
    std::vector<double> blurred(light.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0.0;
            int n = 0;
            for (int dy = -kBlurRadius; dy <= kBlurRadius; ++dy)
                for (int dx = -kBlurRadius; dx <= kBlurRadius; ++dx) {
                    // Clamping repeats the edge pixels, so a border pixel averages its own row or
                    // column several times instead of reading outside the picture.
                    const int xx = std::clamp(x + dx, 0, width - 1);
                    const int yy = std::clamp(y + dy, 0, height - 1);
                    sum += light[static_cast<std::size_t>(yy * width + xx)];
                    ++n;
                }
            blurred[static_cast<std::size_t>(y * width + x)] = sum / n;
        }
    // A fixed seed makes every photo, and so every measurement made from it, the same on each run.
    std::mt19937 random(12345);
    std::normal_distribution<double> noise(0.0, photo.noise);
    std::vector<std::uint8_t> gray(blurred.size());
    for (std::size_t i = 0; i < gray.size(); ++i) {
        // Light above 1 clips to white before encoding, as a burnt-out sensor does. The noise is
        // added to the encoded gray and is drawn only when its deviation is positive.
        const double g = encode(std::min(blurred[i], 1.0)) + (photo.noise > 0.0 ? noise(random) : 0.0);
        // The noisy gray is clamped to 0..1 before being scaled and rounded to 0..255, so it
        // cannot wrap around the byte.
        gray[i] = static_cast<std::uint8_t>(std::lround(std::clamp(g, 0.0, 1.0) * 255.0));
    }
    test::writeGrayPicture(path, width, height,
                           [&](int x, int y) { return gray[static_cast<std::size_t>(y * width + x)]; });
}

}  // namespace

void writeWedgePhoto(const std::string& path, const WedgePhoto& photo,
                     const std::vector<double>& thickness)
{
    // The lambda ignores y, and x / 30 stays below steps because the width is steps * 30.
    const int steps = static_cast<int>(thickness.size());
    writePhoto(path, photo, steps * kStepPixels, kHeight,
               [&](int x, int) { return thickness[static_cast<std::size_t>(x / kStepPixels)]; });
}

void writePlatePhoto(const std::string& path, const WedgePhoto& photo,
                     const std::vector<StlTriangle>& plate, double pixelSize)
{
    // The bounding box of every vertex in x and y, which is the outline the plate photo is cropped
    // to.
    double lowX = 1e300, highX = -1e300, lowY = 1e300, highY = -1e300;
    for (const StlTriangle& t : plate)
        for (const auto& p : t) {
            lowX = std::min(lowX, p[0]);
            highX = std::max(highX, p[0]);
            lowY = std::min(lowY, p[1]);
            highY = std::max(highY, p[1]);
        }
    // For example, a 100-unit extent at 0.25 per pixel gives 400 columns.
    const int width = static_cast<int>(std::lround((highX - lowX) / pixelSize));
    const int height = static_cast<int>(std::lround((highY - lowY) / pixelSize));
    // The front's height over each pixel centre, row 0 at the plate's top.
    std::vector<double> front(static_cast<std::size_t>(width * height), 0.0);
    for (const StlTriangle& t : plate) {
        const auto& a = t[0];
        const auto& b = t[1];
        const auto& c = t[2];
        // Twice the signed area in the xy plane. It is positive only for triangles wound
        // counter-clockwise seen from +z, and its sign and size also give the barycentric weights
        // below.
        const double area = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
        if (area <= 1e-12)
            continue;  // the back, a wall or nothing
        // The triangle's bounding box in pixels is padded by one pixel on each side and clamped to
        // the picture, so no centre the triangle covers is missed.
        const int x0 = std::max(0, static_cast<int>((std::min({a[0], b[0], c[0]}) - lowX) / pixelSize) - 1);
        const int x1 = std::min(width - 1, static_cast<int>((std::max({a[0], b[0], c[0]}) - lowX) / pixelSize) + 1);
        // Rows count down from highY, so the larger y bound gives the smaller row.
        const int y0 = std::max(0, static_cast<int>((highY - std::max({a[1], b[1], c[1]})) / pixelSize) - 1);
        const int y1 = std::min(height - 1, static_cast<int>((highY - std::min({a[1], b[1], c[1]})) / pixelSize) + 1);
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                // The pixel centre in plate coordinates, with row 0 at the top.
                const double x = lowX + (px + 0.5) * pixelSize;
                const double y = highY - (py + 0.5) * pixelSize;
                // u and v are the barycentric weights of a and b, each being the area opposite
                // that vertex over the whole area, and w is the weight of c.
                const double u = ((b[0] - x) * (c[1] - y) - (c[0] - x) * (b[1] - y)) / area;
                const double v = ((c[0] - x) * (a[1] - y) - (a[0] - x) * (c[1] - y)) / area;
                const double w = 1.0 - u - v;
                // The small negative tolerance lets a centre lying on a shared edge count for both
                // triangles, so no seam of zero thickness appears.
                if (u < -1e-9 || v < -1e-9 || w < -1e-9)
                    continue;
                double& z = front[static_cast<std::size_t>(py * width + px)];
                // Keeping the maximum makes the highest front win wherever several triangles cover
                // one centre.
                z = std::max(z, u * a[2] + v * b[2] + w * c[2]);
            }
    }
    writePhoto(path, photo, width, height,
               [&](int x, int y) { return front[static_cast<std::size_t>(y * width + x)]; });
}

}  // namespace korvante::clitest
