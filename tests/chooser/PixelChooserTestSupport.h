#pragma once

#include <functional>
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

}  // namespace ChooserTest
