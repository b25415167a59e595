#include "calibration_photos.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "support/gray_picture.h"

namespace korvante::clitest {

namespace {

constexpr int kStepPixels = 30;
constexpr int kHeight = 40;
constexpr int kBlurRadius = 3;

double encode(double linear)
{
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

}  // namespace

std::vector<double> wedgeThicknesses(double thinnest, double thickest)
{
    std::vector<double> d;
    for (int i = 0; i < 10; ++i)
        d.push_back(thinnest + (thickest - thinnest) * i / 9.0);
    return d;
}

void writeWedgePhoto(const std::string& path, const WedgePhoto& photo,
                     const std::vector<double>& thickness)
{
    const int steps = static_cast<int>(thickness.size());
    const int width = steps * kStepPixels;
    std::vector<double> light(static_cast<std::size_t>(width * kHeight));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < width; ++x) {
            const int step = photo.mirrored ? steps - 1 - x / kStepPixels : x / kStepPixels;
            const double lamp = (1.0 + photo.gradientAcross * (x / double(width) - 0.5)) *
                                (1.0 + photo.gradientUp * (y / double(kHeight) - 0.5));
            light[static_cast<std::size_t>(y * width + x)] =
                photo.lightLevel * lamp * std::pow(photo.transmittance, thickness[static_cast<std::size_t>(step)]);
        }
    // The blur mixes light, as the lens does, before the camera encodes it.
    std::vector<double> blurred(light.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0.0;
            int n = 0;
            for (int dy = -kBlurRadius; dy <= kBlurRadius; ++dy)
                for (int dx = -kBlurRadius; dx <= kBlurRadius; ++dx) {
                    const int xx = std::clamp(x + dx, 0, width - 1);
                    const int yy = std::clamp(y + dy, 0, kHeight - 1);
                    sum += light[static_cast<std::size_t>(yy * width + xx)];
                    ++n;
                }
            blurred[static_cast<std::size_t>(y * width + x)] = sum / n;
        }
    std::mt19937 random(12345);
    std::normal_distribution<double> noise(0.0, photo.noise);
    std::vector<std::uint8_t> gray(blurred.size());
    for (std::size_t i = 0; i < gray.size(); ++i) {
        const double g = encode(std::min(blurred[i], 1.0)) + (photo.noise > 0.0 ? noise(random) : 0.0);
        gray[i] = static_cast<std::uint8_t>(std::lround(std::clamp(g, 0.0, 1.0) * 255.0));
    }
    test::writeGrayPicture(path, width, kHeight,
                           [&](int x, int y) { return gray[static_cast<std::size_t>(y * width + x)]; });
}

}  // namespace korvante::clitest
