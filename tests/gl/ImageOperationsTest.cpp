#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "gl/GLHalfFloat.h"
#include "gl/GLPixelImage.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/BlendOp.h"
#include "gl/draw/Formats.h"
#include "gl/draw/ImageOperations.h"
#include "gl/draw/ImageTransform.h"
#include "gl/runtime/Shared.h"

using namespace OGL_KRV6_AE;

namespace {

using V = std::array<float, 4>;  // r, g, b, a
using gltest::HalfRound;
using gltest::PixelImage;
constexpr long kRGBA = PixelFormatCode("RGBA");
constexpr long kBGRA = PixelFormatCode("BGRA");

std::unique_ptr<PixelImage> Float(long w, long h) { return std::make_unique<PixelImage>(w, h, 128, kRGBA, 1, true); }

void Fill(PixelImage& image, const std::function<V(long, long)>& value) {
  for (long y = 0; y < image.mHeight; ++y)
    for (long x = 0; x < image.mWidth; ++x) {
      const V p = value(x, y);
      for (int c = 0; c < 4; ++c) image.At<float>(x, y, c) = HalfRound(p[c]);
    }
}
V Get(const PixelImage& image, long x, long y) {
  return V{image.At<float>(x, y, 0), image.At<float>(x, y, 1), image.At<float>(x, y, 2), image.At<float>(x, y, 3)};
}
bool Near(const V& got, const V& want, float tolerance = 2e-3f) {
  for (int c = 0; c < 4; ++c)
    if (std::fabs(got[c] - want[c]) > tolerance) return false;
  return true;
}
std::string Str(const V& v) {
  return "(" + std::to_string(v[0]) + ", " + std::to_string(v[1]) + ", " + std::to_string(v[2]) + ", " +
         std::to_string(v[3]) + ")";
}

// The memory order of a client kind's four channels, as indices into r, g, b, a.
struct Kind {
  const char* name;
  long depth, colorSpace, white;
  int order[4];
};
const Kind kKinds[] = {
    {"8-bit ARGB", 32, 32, 255, {3, 0, 1, 2}},
    {"16-bit ARGB", 64, 32, 32768, {3, 0, 1, 2}},
    {"float ARGB", 128, 32, 1, {3, 0, 1, 2}},
    {"8-bit BGRA", 32, kBGRA, 255, {2, 1, 0, 3}},
};

double ChannelAt(const PixelImage& image, const Kind& kind, long x, long y, int channel) {
  int slot = 0;
  while (kind.order[slot] != channel) ++slot;
  switch (kind.depth) {
    case 32: return image.At<std::uint8_t>(x, y, slot) / double(kind.white);
    case 64: return image.At<std::uint16_t>(x, y, slot) / double(kind.white);
    default: return image.At<float>(x, y, slot);
  }
}
// One level of the kind, or the float tolerance.
double Level(const Kind& kind) { return kind.depth == 128 ? 2e-3 : 1.0 / double(kind.white) * (kind.depth == 64 ? 16 : 1); }

}  // namespace

TEST(GLImageOperations, CopyConvertsBetweenTheClientKinds) {
  auto source = Float(37, 23);
  Fill(*source, [](long x, long y) { return V{float(x) / 36, float(y) / 22, 0.5f, 1 - float(x + y) / 80}; });
  for (const Kind& kind : kKinds) {
    PixelImage client(37, 23, kind.depth, kind.colorSpace, kind.white, true);
    Copy(source.get(), &client);
    EXPECT_TRUE(Shared::LastRequestSucceeded());
    double worst = 0;
    for (long y = 0; y < 23; ++y)
      for (long x = 0; x < 37; ++x)
        for (int c = 0; c < 4; ++c)
          worst = std::max(worst, std::fabs(ChannelAt(client, kind, x, y, c) - source->At<float>(x, y, c)));
    EXPECT_LE(worst, Level(kind) + 1e-9) << kind.name;
    // And back into float.
    auto back = Float(37, 23);
    Copy(&client, back.get());
    double backWorst = 0;
    for (long y = 0; y < 23; ++y)
      for (long x = 0; x < 37; ++x)
        for (int c = 0; c < 4; ++c)
          backWorst = std::max(backWorst, double(std::fabs(back->At<float>(x, y, c) - source->At<float>(x, y, c))));
    EXPECT_LE(backWorst, Level(kind) + 2e-3) << kind.name;
  }
}

TEST(GLImageOperations, SixteenBitArgbLoadsEveryLevelIntoFloat) {
  // Levels over the whole 16-bit range against the white level 32768: colour above white is
  // kept, alpha is clamped to 1. Both orientations, an odd width across the tile border, rows
  // padded by whole pixels.
  struct Case {
    bool bottomUp;
    long padding;
  };
  const Case cases[] = {{true, 0}, {false, 0}, {true, 8}, {false, 16}};
  const long w = 2051, h = 3;
  for (const Case& c : cases) {
    PixelImage deep(w, h, 64, 32, 32768, c.bottomUp, c.padding);
    for (long y = 0; y < h; ++y)
      for (long x = 0; x < w; ++x)
        for (int slot = 0; slot < 4; ++slot)
          deep.At<std::uint16_t>(x, y, slot) = std::uint16_t((x * 131 + y * 977 + slot * 4099) % 65536);
    auto out = Float(w, h);
    Copy(&deep, out.get());
    EXPECT_TRUE(Shared::LastRequestSucceeded());
    double worst = 0;
    for (long y = 0; y < h; ++y)
      for (long x = 0; x < w; ++x) {
        // Memory rows: a top-down row lands mirrored in the bottom-up float image.
        const long row = c.bottomUp ? y : h - 1 - y;
        // Memory order A, R, G, B.
        const double a = std::min(1.0, deep.At<std::uint16_t>(x, y, 0) / 32768.0);
        const double want[4] = {deep.At<std::uint16_t>(x, y, 1) / 32768.0, deep.At<std::uint16_t>(x, y, 2) / 32768.0,
                                deep.At<std::uint16_t>(x, y, 3) / 32768.0, a};
        for (int ch = 0; ch < 4; ++ch) {
          const double err = std::fabs(out->At<float>(x, row, ch) - want[ch]) - std::fabs(want[ch]) / 1024;
          worst = std::max(worst, err);
        }
      }
    EXPECT_LE(worst, 1.0 / 16384) << "bottom-up " << c.bottomUp << ", padding " << c.padding;
  }
}

TEST(GLImageOperations, IdenticalDescriptionsCopyAndClearTheBytes) {
  PixelImage a(13, 7, 32, 32, 255, false, 12), b(13, 7, 32, 32, 255, false, 12);
  for (std::size_t i = 0; i < a.mPixels.size(); ++i) a.mPixels[i] = std::uint8_t(i * 7 + 3);
  Copy(&a, &b);
  EXPECT_TRUE(std::equal(a.mPixels.begin(), a.mPixels.begin() + 7 * a.mRowBytes, b.mPixels.begin()));
  std::fill(b.mPixels.begin(), b.mPixels.end(), 0);
  Resize(&a, &b);
  EXPECT_TRUE(std::equal(a.mPixels.begin(), a.mPixels.begin() + 7 * a.mRowBytes, b.mPixels.begin()));
  Clear(&a, Color::Transparent);
  EXPECT_TRUE(std::all_of(a.mPixels.begin(), a.mPixels.begin() + 7 * a.mRowBytes, [](std::uint8_t v) { return v == 0; }));
  // An invalid image is left alone.
  PixelImage wide(16384, 1, 32, 32, 255, false);
  std::fill(wide.mPixels.begin(), wide.mPixels.end(), 0xAB);
  Clear(&wide, Color::Transparent);
  Clear(&wide, Color::Red);
  Copy(&a, &wide);
  EXPECT_TRUE(std::all_of(wide.mPixels.begin(), wide.mPixels.end(), [](std::uint8_t v) { return v == 0xAB; }));
}

TEST(GLImageOperations, ClearFillsEveryTileWithTheColour) {
  auto image = Float(4000, 3000);  // six tiles
  Clear(image.get(), Color(0.25f, 0.5f, 0.75f, 1));
  EXPECT_TRUE(Shared::LastRequestSucceeded());
  for (long y : {0L, 1079L, 1080L, 2999L})
    for (long x : {0L, 2047L, 2048L, 3999L}) EXPECT_TRUE(Near(Get(*image, x, y), V{0.25f, 0.5f, 0.75f, 1})) << x << "," << y;
}

TEST(GLImageOperations, ResizeStretchesTheWholeSourceOverEveryTile) {
  // Quadrants of a 2 x 2 source over a destination of two tiles across and two down.
  auto source = Float(2, 2);
  const V colours[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  Fill(*source, [&](long x, long y) { return colours[y * 2 + x]; });
  auto out = Float(4000, 1500);
  Resize(source.get(), out.get());
  // The bilinear stretch with edges clamped, at pixel centres (the filter's weights keep 8
  // bits on this renderer).
  auto stretch = [&](long x, long y) {
    const double u = std::clamp((x + 0.5) / 2000.0 - 0.5, 0.0, 1.0), v = std::clamp((y + 0.5) / 750.0 - 0.5, 0.0, 1.0);
    V p;
    for (int c = 0; c < 4; ++c)
      p[c] = float((colours[0][c] * (1 - u) + colours[1][c] * u) * (1 - v) + (colours[2][c] * (1 - u) + colours[3][c] * u) * v);
    return p;
  };
  for (long y : {0L, 10L, 700L, 1079L, 1080L, 1490L})
    for (long x : {0L, 10L, 1500L, 2047L, 2048L, 2100L, 3990L})
      EXPECT_TRUE(Near(Get(*out, x, y), stretch(x, y), 6e-3f)) << x << "," << y << " " << Str(Get(*out, x, y)) << " want "
                                                             << Str(stretch(x, y));
}

TEST(GLImageOperations, FitIntoKeepsTheAspectAndCentres) {
  auto source = Float(200, 100);
  Fill(*source, [](long x, long) { return x < 100 ? V{1, 0, 0, 1} : V{0, 0, 1, 1}; });
  auto out = Float(100, 100);
  Fill(*out, [](long, long) { return V{0, 0, 0, 0}; });
  FitInto(source.get(), out.get());
  // s = 0.5: a 100 x 50 picture at (0, 25).
  EXPECT_TRUE(Near(Get(*out, 10, 30), V{1, 0, 0, 1})) << Str(Get(*out, 10, 30));
  EXPECT_TRUE(Near(Get(*out, 90, 70), V{0, 0, 1, 1})) << Str(Get(*out, 90, 70));
  EXPECT_TRUE(Near(Get(*out, 10, 25), V{1, 0, 0, 1}));
  EXPECT_TRUE(Near(Get(*out, 10, 74), V{1, 0, 0, 1}));
  EXPECT_TRUE(Near(Get(*out, 10, 24), V{0, 0, 0, 0})) << Str(Get(*out, 10, 24));
  EXPECT_TRUE(Near(Get(*out, 90, 75), V{0, 0, 0, 0})) << Str(Get(*out, 90, 75));
}

TEST(GLImageOperations, CenterMovesByTheSizeDifference) {
  auto source = Float(30, 20);
  Fill(*source, [](long x, long y) { return V{float(x) / 29, float(y) / 19, 1, 1}; });
  auto out = Float(100, 60);
  Center(source.get(), out.get());
  for (long y = 0; y < 20; y += 7)
    for (long x = 0; x < 30; x += 5) EXPECT_TRUE(Near(Get(*out, 70 + x, 40 + y), Get(*source, x, y))) << x << "," << y;
  EXPECT_TRUE(Near(Get(*out, 69, 40), V{0, 0, 0, 0}));
  EXPECT_TRUE(Near(Get(*out, 10, 10), V{0, 0, 0, 0}));
}

TEST(GLImageOperations, PremultiplyInvertAndTheMasks) {
  auto source = Float(8, 4);
  Fill(*source, [](long x, long) { return x < 4 ? V{1, 1, 1, 0.5f} : V{0.5f, 0.25f, 1, 1}; });
  auto out = Float(8, 4);
  Premultiply(source.get(), out.get());
  EXPECT_TRUE(Near(Get(*out, 1, 1), V{0.5f, 0.5f, 0.5f, 0.5f})) << Str(Get(*out, 1, 1));
  EXPECT_TRUE(Near(Get(*out, 6, 1), V{0.5f, 0.25f, 1, 1}));

  // One-channel float buffers; the smaller size bounds the work.
  PixelImage luma(5, 3, 32, 0x1909, 1, true), inverted(4, 4, 32, 0x1909, 1, true);
  for (long y = 0; y < 3; ++y)
    for (long x = 0; x < 5; ++x) luma.At<float>(x, y, 0) = 0.25f;
  for (long y = 0; y < 4; ++y)
    for (long x = 0; x < 4; ++x) inverted.At<float>(x, y, 0) = -1;
  Invert(&luma, &inverted);
  EXPECT_EQ(inverted.At<float>(3, 2, 0), 0.75f);
  EXPECT_EQ(inverted.At<float>(0, 3, 0), -1.0f);

  // Mask alpha 1 on the left, 0 on the right, over an image.
  auto mask = Float(8, 4), image = Float(8, 4);
  Fill(*mask, [](long x, long) { return V{0, 0, 0, x < 4 ? 1.0f : 0.0f}; });
  Fill(*image, [](long, long) { return V{0, 0.5f, 1, 1}; });
  RenderMask(mask.get(), image.get(), out.get(), Color(1, 0, 0, 1));
  EXPECT_TRUE(Near(Get(*out, 1, 2), V{1, 0, 0, 1})) << Str(Get(*out, 1, 2));
  EXPECT_TRUE(Near(Get(*out, 6, 2), V{0, 0.5f, 1, 1})) << Str(Get(*out, 6, 2));
  RenderInvMask(mask.get(), image.get(), out.get(), Color(1, 0, 0, 1));
  EXPECT_TRUE(Near(Get(*out, 1, 2), V{0, 0.5f, 1, 1})) << Str(Get(*out, 1, 2));
  EXPECT_TRUE(Near(Get(*out, 6, 2), V{1, 0, 0, 1})) << Str(Get(*out, 6, 2));
}

TEST(GLImageOperations, CompositeBlendsWithEachPreset) {
  const V fg{0.5f, 0.25f, 0.75f, 0.5f}, bg{0.25f, 0.5f, 0.5f, 1};
  const float opacity = 0.8f;
  auto front = Float(6, 4), back = Float(6, 4);
  Fill(*front, [&](long, long) { return fg; });
  Fill(*back, [&](long, long) { return bg; });
  // The fixed-function blend on the CPU: the source is the front modulated by the opacity.
  auto factor = [](GLenum f, const V& s, const V& d, int c) -> float {
    switch (f) {
      case GL_ZERO: return 0;
      case GL_ONE: return 1;
      case GL_SRC_COLOR: return s[c];
      case GL_ONE_MINUS_SRC_COLOR: return 1 - s[c];
      case GL_SRC_ALPHA: return s[3];
      case GL_ONE_MINUS_SRC_ALPHA: return 1 - s[3];
      default: ADD_FAILURE() << "factor " << f; return 0;
    }
    (void)d;
  };
  auto equation = [](GLenum e, float s, float d) {
    switch (e) {
      case GL_FUNC_ADD: return s + d;
      case GL_FUNC_REVERSE_SUBTRACT: return d - s;
      case GL_MIN: return std::min(s, d);
      case GL_MAX: return std::max(s, d);
      default: return -100.0f;
    }
  };
  const BlendOp* presets[] = {&BlendOp::Default, &BlendOp::Composite, &BlendOp::Additive, &BlendOp::Lighten,
                              &BlendOp::Screen,  &BlendOp::Max,       &BlendOp::Min,      &BlendOp::Darken,
                              &BlendOp::Subtractive, &BlendOp::Multiply, &BlendOp::Difference, &BlendOp::Replace};
  for (const BlendOp* op : presets) {
    auto out = Float(6, 4);
    Composite(front.get(), back.get(), nullptr, out.get(), opacity, *op);
    V s, d = {HalfRound(bg[0]), HalfRound(bg[1]), HalfRound(bg[2]), HalfRound(bg[3])}, want;
    for (int c = 0; c < 4; ++c) s[c] = HalfRound(fg[c]) * opacity;
    for (int c = 0; c < 4; ++c) {
      const bool alpha = c == 3;
      const GLenum e = alpha ? op->equation.alpha : op->equation.rgb;
      const GLenum sf = alpha ? op->func.srcAlpha : op->func.srcRGB, df = alpha ? op->func.dstAlpha : op->func.dstRGB;
      const bool minMax = e == GL_MIN || e == GL_MAX;
      want[c] = equation(e, minMax ? s[c] : s[c] * factor(sf, s, d, c), minMax ? d[c] : d[c] * factor(df, s, d, c));
    }
    EXPECT_TRUE(Near(Get(*out, 3, 2), want)) << Str(Get(*out, 3, 2)) << " want " << Str(want) << " preset "
                                             << (op - &BlendOp::Default);
  }
}

TEST(GLImageOperations, AlphaAndLumaComeOutOnBothPaths) {
  auto source = Float(3, 2);
  const V pixels[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
  Fill(*source, [&](long x, long) { return pixels[x]; });
  const float lumas[3] = {0.3f, 0.59f, 0.055f};
  PixelImage card(3, 2, 32, 0x1909, 1, true), cpu(3, 2, 32, 0x1909, 1, true);
  GetLuma(source.get(), &card);
  EXPECT_TRUE(Shared::LastRequestSucceeded());
  gltest::RunOnWorker([&] { imageops::LumaOnCpu(source.get(), &cpu); });
  for (long x = 0; x < 3; ++x) {
    EXPECT_NEAR(card.At<float>(x, 1, 0), lumas[x], 2e-3) << x;
    EXPECT_NEAR(cpu.At<float>(x, 1, 0), lumas[x], 2e-3) << x;
  }
  // The CPU path stops at the smaller size.
  PixelImage small(2, 5, 32, 0x1909, 1, true);
  for (long y = 0; y < 5; ++y) small.At<float>(1, y, 0) = -1;
  gltest::RunOnWorker([&] { imageops::LumaOnCpu(source.get(), &small); });
  EXPECT_NEAR(small.At<float>(1, 1, 0), 0.59f, 2e-3);
  EXPECT_EQ(small.At<float>(1, 3, 0), -1.0f);

  PixelImage alpha(3, 2, 32, 0x1906, 1, true);
  GetAlpha(source.get(), &alpha);
  EXPECT_NEAR(alpha.At<float>(0, 0, 0), 1.0f, 2e-3);
  EXPECT_NEAR(alpha.At<float>(2, 1, 0), 0.5f, 2e-3);

  // CopyAlpha: the destination keeps its colour.
  auto destination = Float(3, 2);
  Fill(*destination, [](long, long) { return V{0.25f, 0.5f, 0.75f, 1}; });
  CopyAlpha(source.get(), destination.get());
  EXPECT_TRUE(Near(Get(*destination, 2, 1), V{0.25f, 0.5f, 0.75f, 0.5f})) << Str(Get(*destination, 2, 1));
  EXPECT_TRUE(Near(Get(*destination, 0, 1), V{0.25f, 0.5f, 0.75f, 1})) << Str(Get(*destination, 0, 1));
}

TEST(GLImageOperations, TransformRotatesAboutTheSourceCentre) {
  // An opaque 32 x 32 gradient turned by 90 degrees about z onto a destination of its size
  // (mode 26 draws the front as it is): against the CPU rotation, which maps pixel centres
  // onto pixel centres.
  const long n = 32;
  auto source = Float(n, n);
  Fill(*source, [&](long x, long y) { return V{float(x) / (n - 1), float(y) / (n - 1), 0.5f, 1}; });
  auto out = Float(n, n);
  Transform(source.get(), nullptr, nullptr, out.get(), kApplySubtractBottom, p3f(16, 16, 0), p3f(1, 1, 1),
            p3f(0, 0, 90), XYZ, TransformInterpolationFilterType(0), TransformDecimationFilterType(0));
  EXPECT_TRUE(Shared::LastRequestSucceeded());
  int wrong = 0;
  for (long y = 1; y < n - 1; ++y)
    for (long x = 1; x < n - 1; ++x) {
      // The toolkit's Rotate turns about -z, clockwise with y up: destination (x, y) shows
      // source (n - 1 - y, x).
      const V want = Get(*source, n - 1 - y, x);
      if (!Near(Get(*out, x, y), want, 6e-3f) && ++wrong <= 3)
        ADD_FAILURE() << x << "," << y << " " << Str(Get(*out, x, y)) << " want " << Str(want);
    }
  EXPECT_EQ(wrong, 0);
  // A translation or rotation that is not finite draws nothing; a scale that is not finite is 1.
  std::fill(out->mPixels.begin(), out->mPixels.end(), std::uint8_t(0x3C));
  const auto before = out->mPixels;
  const float nan = std::nanf("");
  Transform(source.get(), nullptr, nullptr, out.get(), kApplySubtractBottom, p3f(nan, 16, 0), p3f(1, 1, 1),
            p3f(0, 0, 0), XYZ, TransformInterpolationFilterType(0), TransformDecimationFilterType(0));
  Transform(source.get(), nullptr, nullptr, out.get(), kApplySubtractBottom, p3f(16, 16, 0), p3f(1, 1, 1),
            p3f(0, INFINITY, 0), XYZ, TransformInterpolationFilterType(0), TransformDecimationFilterType(0));
  EXPECT_EQ(out->mPixels, before);
  Transform(source.get(), nullptr, nullptr, out.get(), kApplySubtractBottom, p3f(16, 16, 0), p3f(nan, 1e30f, 1),
            p3f(0, 0, 0), XYZ, TransformInterpolationFilterType(6), TransformDecimationFilterType(1));
  EXPECT_TRUE(Shared::LastRequestSucceeded());
}

TEST(GLImageOperations, TestWritesOnTheWorkerAndClearsElsewhere) {
  auto source = Float(20, 10), out = Float(20, 10);
  Fill(*source, [](long x, long y) { return V{float(x) / 19, float(y) / 9, 1, 1}; });
  std::fill(out->mPixels.begin(), out->mPixels.end(), std::uint8_t(0x3C));
  OGL_KRV6_AE::Test(source.get(), out.get());  // not marshalled: this thread is not the worker
  EXPECT_TRUE(std::all_of(out->mPixels.begin(), out->mPixels.begin() + 10 * out->mRowBytes,
                          [](std::uint8_t b) { return b == 0; }));
  gltest::RunOnWorker([&] { OGL_KRV6_AE::Test(source.get(), out.get()); });
  EXPECT_TRUE(Near(Get(*out, 7, 3), Get(*source, 7, 3)));
}

TEST(GLImageOperations, ADepthThatDisagreesWithItsFormatIsNotAnImage) {
  // ARGB of 31 bits maps to float pixels of 16 bytes: the card would step past the rows.
  auto source = Float(3, 4);
  Fill(*source, [](long, long) { return V{1, 1, 1, 1}; });
  for (long depth : {31L, 24L, 48L}) {
    PixelImage odd(3, 4, depth, 32, 255, true, 40);
    std::fill(odd.mPixels.begin(), odd.mPixels.end(), std::uint8_t(0x5A));
    EXPECT_FALSE(IsValid(&odd)) << depth;
    Copy(source.get(), &odd);
    Clear(&odd, Color::Red);
    EXPECT_TRUE(std::all_of(odd.mPixels.begin(), odd.mPixels.end(), [](std::uint8_t b) { return b == 0x5A; })) << depth;
  }
  PixelImage argb(3, 4, 32, 32, 255, true, 40);
  EXPECT_TRUE(IsValid(&argb));
}
