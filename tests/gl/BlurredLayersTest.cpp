// Blurred layers over a background, against the accumulation worked out on the CPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gl/GLHalfFloat.h"
#include "gl/GLPixelImage.h"
#include "gl/draw/BlendOp.h"
#include "gl/draw/Formats.h"
#include "gl/draw/ImageOperations.h"
#include "gl/draw/Kernel.h"
#include "gl/runtime/Shared.h"

using namespace OGL_KRV6_AE;

namespace {

using gltest::HalfRound;
using gltest::PixelImage;
using V = std::array<double, 4>;  // r, g, b, a
constexpr long kRGBA = PixelFormatCode("RGBA");

std::unique_ptr<PixelImage> Float(long w, long h) { return std::make_unique<PixelImage>(w, h, 128, kRGBA, 1, true); }

// A float plane of pixels, for the reference.
struct Plane {
  long w = 0, h = 0;
  std::vector<V> p;
  Plane(long width, long height) : w(width), h(height), p(std::size_t(width * height), V{0, 0, 0, 0}) {}
  V& At(long x, long y) { return p[std::size_t(y * w + x)]; }
  const V& At(long x, long y) const { return p[std::size_t(y * w + x)]; }
};

// Random colours; alpha from the given draw. The image and the plane hold the same values.
Plane RandomLayer(PixelImage& image, unsigned seed, int alphaKind) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0, 1);
  Plane plane(image.mWidth, image.mHeight);
  for (long y = 0; y < image.mHeight; ++y)
    for (long x = 0; x < image.mWidth; ++x) {
      float v[4] = {unit(random), unit(random), unit(random), 1};
      if (alphaKind == 1) v[3] = float(random() % 3) * 0.5f;  // 0, 0.5 or 1
      if (alphaKind == 2) v[3] = unit(random);
      for (int c = 0; c < 4; ++c) {
        image.At<float>(x, y, c) = HalfRound(v[c]);
        plane.At(x, y)[c] = HalfRound(v[c]);
      }
    }
  return plane;
}

// One alpha-weighted pass with replicated edges: colour = sum w a c, alpha = sum w a.
Plane WeightedPass(const Plane& in, const Kernel& kernel, bool horizontal) {
  Plane out(in.w, in.h);
  const long half = (kernel.count - 1) / 2;
  for (long y = 0; y < in.h; ++y)
    for (long x = 0; x < in.w; ++x) {
      V sum{0, 0, 0, 0};
      for (long j = 0; j < kernel.count; ++j) {
        // Centres the kernel on the pixel: a count of 5 gives offsets from -2 to 2. At x = 0 the
        // offsets -2 and -1 clamp to column 0, which repeats the edge pixel.
        const long o = j - half;
        const long sx = horizontal ? std::clamp(x + o, 0L, in.w - 1) : x;
        const long sy = horizontal ? y : std::clamp(y + o, 0L, in.h - 1);
        const V& s = in.At(sx, sy);
        const double wa = double(kernel.weights[j]) * s[3];
        for (int c = 0; c < 3; ++c) sum[c] += wa * s[c];
        sum[3] += wa;
      }
      out.At(x, y) = sum;
    }
  return out;
}

struct Layer {
  unsigned seed;
  int alphaKind;
  p2f blur;
};

// Both renders, with the reference, for one background and flag.
void CheckAgainstReference(bool withBackground, bool unpremultiply) {
  const long w = 2060, h = 1090;  // four tiles: the margins cross both tile borders
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The blurs cover both axes, sizes below 1, a single axis, and a NaN that must switch off its
  // own axis only.
  const Layer layers[] = {{11, 0, p2f(5, 3)}, {12, 1, p2f(0.5f, 0.5f)}, {13, 2, p2f(3, 0)}, {14, 2, p2f(nan, 5)}};
  // Owns the layers. pointers holds raw addresses into them, which stay valid as this vector grows
  // because each image has its own heap block.
  std::vector<std::unique_ptr<PixelImage>> images;
  std::vector<const XIImage*> pointers;
  std::vector<p2f> blurs;
  Plane accumulated(w, h);
  for (const Layer& layer : layers) {
    images.push_back(Float(w, h));
    Plane plane = RandomLayer(*images.back(), layer.seed, layer.alphaKind);
    // A size below 1 leaves the axis unblurred, and so does NaN, for which the comparison is
    // false. Horizontal comes first, and the vertical pass works on its result.
    if (layer.blur.x >= 1) plane = WeightedPass(plane, GaussianKernel(layer.blur.x, 0.85f), true);
    if (layer.blur.y >= 1) plane = WeightedPass(plane, GaussianKernel(layer.blur.y, 0.85f), false);
    for (std::size_t i = 0; i < plane.p.size(); ++i) {
      const V& s = plane.p[i];
      V& d = accumulated.p[i];
      // The first layer lies at the bottom and each later one covers it by its alpha. The sum is
      // premultiplied, while s is weighted by its alpha here whether or not it was blurred.
      for (int c = 0; c < 3; ++c) d[c] = s[c] * s[3] + d[c] * (1 - s[3]);
      d[3] = s[3] + d[3] * (1 - s[3]);
    }
    pointers.push_back(images.back().get());
    blurs.push_back(layer.blur);
    // A null layer between them is skipped, whatever its blur.
    pointers.push_back(nullptr);
    // Keeps blurs in step with pointers, as the two arrays are read by the same index. The large
    // size would show if a null layer were given an area or drawn.
    blurs.push_back(p2f(9, 9));
  }
  auto background = Float(w, h), out = Float(w, h);
  const Plane back = RandomLayer(*background, 21, 0);  // opaque
  CompositeBlurredImages(pointers.data(), withBackground ? background.get() : nullptr, out.get(), blurs.data(),
                         int(pointers.size()), BlendOp::Composite, unpremultiply);
  // ASSERT leaves only this helper, which must return void for it; without it a failed request
  // would be reported as a flood of wrong pixels.
  ASSERT_TRUE(Shared::LastRequestSucceeded());
  long bad = 0;
  double worst = 0;
  std::string first;
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      const V& a = accumulated.At(x, y);
      V want;
      for (int c = 0; c < 4; ++c) want[c] = a[c] + (withBackground ? back.At(x, y)[c] : 0.0) * (1 - a[3]);
      // Dividing by a small alpha magnifies rounding: at alpha 0.01 an error of 0.001 becomes 0.1.
      // Colour is therefore skipped there, while the alpha itself is still checked.
      const bool colourShown = !unpremultiply || want[3] > 1e-2;
      if (unpremultiply && want[3] > 0)
        for (int c = 0; c < 3; ++c) want[c] /= want[3];
      for (int c = 0; c < 4; ++c) {
        if (c < 3 && !colourShown) continue;
        const double got = out->At<float>(x, y, c);
        const double error = std::fabs(got - want[c]);
        // A wanted value of 1 allows 0.006. The fixed part covers values near 0, where the
        // relative part vanishes.
        const double tolerance = 4e-3 + 2e-3 * std::fabs(want[c]);
        worst = std::max(worst, error);
        // The count rises only for errors past the tolerance, and the text is built for the first
        // one alone, so a broken render does not produce millions of messages.
        if (error > tolerance && bad++ == 0)
          first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") channel " + std::to_string(c) + " got " +
                  std::to_string(got) + " want " + std::to_string(want[c]);
      }
    }
  EXPECT_EQ(bad, 0) << "first " << first << ", worst error " << worst;
}

}  // namespace

TEST(GLBlurredLayers, LayersOverABackgroundMatchTheCpuAccumulation) { CheckAgainstReference(true, false); }

TEST(GLBlurredLayers, WithoutABackgroundTheSumIsUnpremultipliedOnRead) { CheckAgainstReference(false, true); }

TEST(GLBlurredLayers, TheLayerAreaGrowsByHalfEachBlurWithinTheLayer) {
  PixelImage large(1000, 1000, 128, kRGBA, 1, true), small(150, 80, 128, kRGBA, 1, true);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    const XIImage* image;
    p2f blur;
    Region tile, want;
  };
  const Region inner(100, 50, 200, 100), corner(0, 0, 200, 100);
  // The margin on each side is half the blur rounded up, so 3 gives 2 and moves x from 100 to 98
  // and the width from 200 to 204. Sizes below 1 and NaN add nothing. Clipping to the layer never
  // cuts into the tile itself, as the 150 x 80 layer shows.
  const Case cases[] = {
      {"sharp blur", &large, p2f(0.5f, 0.5f), inner, inner},
      {"horizontal 3", &large, p2f(3, 0), inner, Region(98, 50, 204, 100)},
      {"both", &large, p2f(5, 4), inner, Region(97, 48, 206, 104)},
      {"clipped at the origin", &large, p2f(3, 0), corner, Region(0, 0, 202, 100)},
      {"clipped to a smaller layer", &small, p2f(9, 9), corner, corner},
      {"null layer", nullptr, p2f(9, 9), inner, inner},
      {"NaN blur", &large, p2f(nan, nan), inner, inner},
      {"huge blur stops at the layer", &large, p2f(1e9f, 0), inner, Region(0, 50, 1000, 100)},
  };
  for (const Case& c : cases) {
    const XIImage* images[] = {c.image};
    const p2f blurs[] = {c.blur};
    const Region got = imageops::BlurredLayersRegion(c.tile, images, blurs, 1);
    EXPECT_TRUE(got.x == c.want.x && got.y == c.want.y && got.width == c.want.width && got.height == c.want.height)
        << c.name << ": " << got.x << ", " << got.y << ", " << got.width << " x " << got.height;
  }
  // Two layers join their areas.
  const XIImage* both[] = {&large, &large};
  const p2f blurs[] = {p2f(3, 0), p2f(0, 5)};
  // The result encloses both areas: the first layer widens x by 2 on each side and the second
  // widens y by 3, giving 98, 47 and 204 x 106.
  const Region joined = imageops::BlurredLayersRegion(inner, both, blurs, 2);
  EXPECT_TRUE(joined.x == 98 && joined.y == 47 && joined.width == 204 && joined.height == 106)
      << joined.x << ", " << joined.y << ", " << joined.width << " x " << joined.height;
}

// The two failures end differently: a destination that is refused keeps its bytes, while one whose
// drawing fails on the worker is set to zero.
TEST(GLBlurredLayers, AnInvalidDestinationIsLeftAndAWorkerFailureClears) {
  auto layer = Float(8, 8), background = Float(8, 8);
  RandomLayer(*layer, 3, 0);
  const XIImage* images[] = {layer.get()};
  const p2f blurs[] = {p2f(3, 3)};
  PixelImage tooWide(16384, 1, 128, kRGBA, 1, true);
  std::fill(tooWide.mPixels.begin(), tooWide.mPixels.end(), std::uint8_t(0x5A));
  CompositeBlurredImages(images, background.get(), &tooWide, blurs, 1, BlendOp::Composite, false);
  EXPECT_TRUE(std::all_of(tooWide.mPixels.begin(), tooWide.mPixels.end(), [](std::uint8_t b) { return b == 0x5A; }));
  // No layers (or no arrays) leave the background drawn with the operation.
  auto out = Float(8, 8);
  RandomLayer(*background, 4, 0);
  // The count of 3 is passed with null arrays on purpose: the arrays must be tested before the
  // count is trusted to index them.
  CompositeBlurredImages(nullptr, background.get(), out.get(), nullptr, 3, BlendOp::Composite, false);
  EXPECT_TRUE(Shared::LastRequestSucceeded());
  // The background is opaque and already half-rounded, so it should come through the draw
  // unchanged and needs no wider tolerance.
  for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(out->At<float>(5, 6, c), background->At<float>(5, 6, c)) << c;
  std::fill(out->mPixels.begin(), out->mPixels.end(), std::uint8_t(0xAB));
  // Throws on every tile, so even a one-tile image fails. It must be cleared straight after the
  // call, since the hook outlives this test.
  imageops::sTileHook = [](int) { throw 1; };
  CompositeBlurredImages(images, background.get(), out.get(), blurs, 1, BlendOp::Composite, false);
  imageops::sTileHook = nullptr;
  EXPECT_FALSE(Shared::LastRequestSucceeded());
  const auto end = out->mPixels.begin() + out->GetRowBytes() * out->GetHeight();
  EXPECT_TRUE(std::all_of(out->mPixels.begin(), end, [](std::uint8_t b) { return b == 0; }));
}
