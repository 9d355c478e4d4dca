#pragma once

#include <malloc.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "ChooserTestSupport.h"
#include "chooser/PixelChooser.h"
#include "image/DepthTestSupport.h"

// Choosers over small images: settings as the filter base builds them, images from pixel
// fractions, and a chooser's weights read back as fractions.
namespace ChooserTest {

inline PcParms MatteParms(PixelChoice mode, float low, float high, float softness, bool invert = false) {
  PcParms p;
  p.mode = mode;
  p.low = low;
  p.high = high;
  p.softness = softness;
  p.invert = invert ? 1 : 0;
  return p;
}

// A width x height image whose pixel (x, y) is at(x, y), as fractions (a, r, g, b).
inline PixWorld ImageOf(int width, int height, const std::function<Pix(int, int)>& at) {
  PixWorld image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.Line(y).pixels[x] = at(x, y);
  return image;
}

inline Pix Rgb(double r, double g, double b, double a = 1.0) { return MakePix<Pix>(a, r, g, b); }
inline Pix Grey(double v) { return Rgb(v, v, v); }

// One row of pixels.
inline PixWorld RowOf(const std::vector<Pix>& pixels) {
  return ImageOf(int(pixels.size()), 1, [&](int x, int) { return pixels[size_t(x)]; });
}

// The chooser's own map, row y, as fractions (built first when needed).
inline std::vector<double> WeightsOf(PixelChooser& chooser, int y = 0) {
  if (!chooser.OwnMap()) chooser.MakePixelChooserMap(false, nullptr);
  std::vector<double> out;
  const ChannelProcessMap* map = chooser.OwnMap();
  if (!map) return out;
  for (int x = 0; x < map->Columns(); ++x) out.push_back(Fraction(map->Row(y)[x]));
  return out;
}

// Freshly allocated blocks hold garbage (glibc's perturbation bytes) for the test's life, so
// that a map cell made while mixing and never written cannot pass as a zero.
struct GarbageInNewBlocks {
  GarbageInNewBlocks() { mallopt(M_PERTURB, 0x5A); }
  ~GarbageInNewBlocks() { mallopt(M_PERTURB, 0); }
};

// Every sample uniform in 0..1.
inline PixWorld Noise(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> u(0, 1);
  return ImageOf(width, height, [&](int, int) { return Rgb(u(random), u(random), u(random), u(random)); });
}

// Noise with, in the float build, values beyond 0..1, signed zeros, infinities and NaNs in
// every seventh pixel.
inline PixWorld NoiseWithSpecials(int width, int height, unsigned seed) {
  PixWorld image = Noise(width, height, seed);
#if defined(KRV_BUILD_FLOAT)
  const float specials[] = {-0.0f, 0.0f, 1.5f, -0.25f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), 1.0f};
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y)
    for (int x = (y % 7); x < width; x += 7) {
      float* samples = &image.Line(y).pixels[x].alpha;
      samples[random() % 4] = specials[random() % 7];
    }
#endif
  return image;
}

// Two maps of one size with the same bits in every cell.
inline bool SameCells(const ProcessMap& a, const ProcessMap& b) {
  if (a.Rows() != b.Rows() || a.Columns() != b.Columns()) return false;
  for (int y = 0; y < a.Rows(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), sizeof(MapCell) * size_t(a.Columns())) != 0) return false;
  return true;
}

}  // namespace ChooserTest
