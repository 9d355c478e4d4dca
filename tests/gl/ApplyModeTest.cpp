// Checks GPU blend modes by drawing a table of front and back pixels and comparing the result with
// a CPU reference. Piece works out one mode, Standard and Light wrap it in the arithmetic of the
// two drivers, and Compare sets the centres of the drawn cells against them. DrawMode has to run
// inside gltest::RunOnWorker, while the whole-image calls are made straight from the test thread.
// Later tests cover the blend presets, undersized masks and backs, and a fault on the worker. The
// define must precede the GL headers, which then declare the extension functions.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gl/GLHalfFloat.h"
#include "gl/GLPixelImage.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/BlendOp.h"
#include "gl/draw/DefaultState.h"
#include "gl/draw/Formats.h"
#include "gl/draw/ImageOperations.h"
#include "gl/draw/TiledBuffer.h"
#include "gl/runtime/Shared.h"
#include "gl/shader/ApplyMode.h"
#include "gl/state/BlendState.h"
#include "gl/state/RasterState.h"
#include "gl/state/State.h"
#include "gl/texture/ImageTextures.h"

using namespace OGL_KRV6_AE;

namespace {

using V = std::array<float, 4>;  // r, g, b, a
constexpr long kRGBA = PixelFormatCode("RGBA");

using gltest::HalfRound;

// Front and back pixels: opaque, half and zero alpha, channels at 0, 0.5 and 1 and between.
const std::vector<V> kPixels = {
    {0, 0, 0, 1},       {1, 1, 1, 1},        {0.5f, 0.5f, 0.5f, 1}, {1, 0.5f, 0, 1},
    {0.25f, 0.7f, 0.4f, 1}, {0.4f, 0.2f, 0.9f, 0.5f}, {1, 0, 0.5f, 0.5f},  {0.7f, 0.7f, 0.2f, 0},
    {0, 0, 0, 0},       {0.5f, 1, 0.25f, 0.5f},
};

// The weights add up to 1, so adding k to all three colours raises the luma by k. The hue and
// saturation modes below rely on that to move a pixel to a wanted luma.
float Luma(const V& p) { return 0.30f * p[0] + 0.59f * p[1] + 0.11f * p[2]; }
float Sat(const V& p) {
  return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
}
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
V Clamp01(V v) {
  for (float& c : v) c = Clamp01(c);
  return v;
}
// Alpha is shifted along with the colours, as it is scaled in Scale, so callers must write the
// result's alpha afterwards.
V AddAll(V v, float k) {
  for (float& c : v) c += k;
  return v;
}
V Scale(V v, float k) {
  for (float& c : v) c *= k;
  return v;
}
// The largest factor k that keeps l + d * k within 0 to 1. Callers pass only positive d, so the
// division never meets a zero: l = 0.6 and d = 0.2 give 2.
float MaxSatRatio(float l, float d) { return d > 0 ? (1 - l) / d : -l / d; }
// Answers 1 when l + d already fits, otherwise the factor that puts it exactly on the bound. l =
// 0.8 with d = 0.4 gives 0.5, and l = 0.2 with d = -0.4 gives 0.5 as well.
float ClipFactor(float l, float d) {
  if (l + d > 1) return (1 - l) / d;
  if (l + d < 0) return -l / d;
  return 1;
}

// The named modes beyond the 49 values.
enum Named { kNone = 100, kCopy, kFront, kBack, kUnder };

// The mode's piece evaluated on the CPU, written from the mode table.
V Piece(int mode, const V& fg, const V& bg) {
  // Alpha of the front laid over the back: two halves give 0.5 + 0.5 * 0.5 = 0.75.
  const float aover = fg[3] + bg[3] * (1 - fg[3]);
  auto perChannel = [&](auto f, float a) {
    return V{f(fg[0], bg[0]), f(fg[1], bg[1]), f(fg[2], bg[2]), a};
  };
  switch (mode) {
    case kNone: return V{0, 0, 0, 0};
    case kBack: return bg;
    case kUnder:
      return perChannel([&](float f, float b) { return b * bg[3] + f * (1 - bg[3]); }, fg[3] + bg[3]);
    // The colours reaching this through Standard are premultiplied already, so the front is
    // weighted by its alpha a second time. The alpha is a plain sum and can reach 2 before the
    // caller clamps it.
    case 0: return perChannel([&](float f, float b) { return f * fg[3] + b * (1 - fg[3]); }, fg[3] + bg[3]);
    case 1: return perChannel([](float f, float b) { return std::max(f, b); }, aover);
    case 2: return perChannel([](float f, float b) { return std::min(f, b); }, aover);
    case 3: return V{fg[0] * bg[0], fg[1] * bg[1], fg[2] * bg[2], fg[3] * bg[3]};
    case 4: {
      V o;
      for (int c = 0; c < 4; ++c) o[c] = fg[c] + bg[c] * (1 - fg[c]);
      return o;
    }
    case 5: return perChannel([](float f, float b) { return std::fabs(f - b); }, aover);
    // The whole pixel is chosen by luma, its alpha included, and equal lumas give the back. Modes
    // 1 and 2 choose channel by channel instead.
    case 6: return Luma(fg) > Luma(bg) ? fg : bg;
    case 7: return Luma(fg) < Luma(bg) ? fg : bg;
    case 8: return perChannel([](float f, float b) { return f * b * 4; }, fg[3]);
    case 9: return perChannel([](float f, float b) { return 2 * (f + b * (1 - f)) - 1; }, fg[3]);
    case 10: return perChannel([](float f, float b) { return std::fabs(f - b) * 2; }, aover);
    case 11: return perChannel([](float f, float b) { return std::fabs(f - b) * 4; }, aover);
    case 12: return V{fg[0] + bg[0], fg[1] + bg[1], fg[2] + bg[2], fg[3] + bg[3]};
    case 13: return perChannel([](float f, float b) { return b - f; }, fg[3]);
    // The switch is on the front channel: below 0.5 a doubled multiply, from 0.5 up a doubled
    // screen less 1. With b = 0.5, f = 0.25 gives 0.25 and f = 0.75 gives 0.75.
    case 14: return perChannel([](float f, float b) { return f < 0.5f ? b * f * 2 : 2 * (f + b * (1 - f)) - 1; }, aover);
    case 15: return perChannel([](float f, float b) { return f + (b - 0.5f) * (1 - f) * f * 2; }, aover);
    case 16:
      return perChannel(
          [](float f, float b) {
            const float m = f * b, s = f + b - m;
            // Moves the front towards the screen for a bright back and towards the product for a
            // dark one, by at most a quarter of the way. f = 0.5 and b = 1 give 0.5 + 0.5 * 0.5 *
            // 0.5 = 0.625.
            return b > 0.5f ? f + (s - f) * (b - 0.5f) * 0.5f : f + (m - f) * (0.5f - b) * 0.5f;
          },
          aover);
    case 17: {
      const float bl = Luma(bg), fl = Luma(fg), fs = Sat(fg), bs = Sat(bg);
      // Leaves the back's offsets from its own luma, so the luma of bd is about 0 and the front's
      // luma can be added later.
      V bd = AddAll(bg, -bl);
      if (bs > 0) {
        float k = fs / bs;
        // Only a rising saturation is limited, and only by channels above the luma. For a front of
        // (1, 0.5, 0), luma 0.595, and a back of (0.6, 0.4, 0.4), k starts at 1 / 0.2 = 5 and
        // falls to 0.405 / 0.14 = 2.89, which brings red to exactly 1.
        if (k > 1)
          for (int c = 0; c < 3; ++c)
            if (bd[c] > 0) k = std::min(k, MaxSatRatio(fl, bd[c]));
        bd = Scale(bd, k);
        V r = AddAll(bd, fl - Luma(bd));
        r[3] = fg[3] + bg[3];
        return r;
      }
      // A grey back has no hue to scale, and dividing by its saturation would be a division by
      // zero. The answer is grey at the front's luma with alpha 0, not the alpha sum used above.
      return V{fl, fl, fl, 0};
    }
    case 18: {
      const float fl = Luma(fg), fs = Sat(fg);
      const V fd = AddAll(fg, -fl);
      V r = fg;
      if (fs > 0) {
        // The mirror of mode 17: the front's offsets are kept and stretched to the back's
        // saturation. A grey front skips this and keeps its colour, but still gets the summed
        // alpha below.
        float k = Sat(bg) / fs;
        if (k > 1)
          for (int c = 0; c < 3; ++c)
            if (fd[c] > 0) k = std::min(k, MaxSatRatio(fl, fd[c]));
        const V d = Scale(fd, k);
        r = AddAll(d, fl - Luma(d));
      }
      r[3] = fg[3] + bg[3];
      // Channels below the luma are not limited by k and can end under 0, so this mode clamps its
      // own result, alpha included.
      return Clamp01(r);
    }
    case 19: {
      const float bl = Luma(bg), fl = Luma(fg);
      V bd = AddAll(bg, -bl);
      // One factor, the smallest of the three, shrinks all the offsets together, so the
      // proportions between the channels survive while each stays within 0 to 1 around the front's
      // luma.
      const float c = std::min({ClipFactor(fl, bd[0]), ClipFactor(fl, bd[1]), ClipFactor(fl, bd[2])});
      if (c < 1) bd = Scale(bd, c);
      V r = AddAll(bd, fl - Luma(bd));
      r[3] = fg[3] + bg[3];
      return r;
    }
    case 20: {
      const float fl = Luma(fg);
      // A black front gives transparent black before the back is looked at, so this case wins even
      // when the back is black too.
      if (fl <= 0) return V{0, 0, 0, 0};
      const float bl = Luma(bg);
      if (bl > 0) {
        // Scaling the back by the ratio of lumas gives it the front's brightness, until a channel
        // is clamped. Scale has altered the alpha as well, so the next line puts the back's alpha
        // back.
        V r = Clamp01(Scale(bg, fl / bl));
        r[3] = bg[3];
        return r;
      }
      // A black back leaves no colour to scale, so the result is grey at the front's luma and
      // takes the front's alpha.
      const float l = Clamp01(fl);
      return V{l, l, l, fg[3]};
    }
    case 21: return V{bg[0], bg[1], bg[2], std::max(0.0f, bg[3] - fg[3])};
    case 22: return V{bg[0], bg[1], bg[2], std::min(1.0f, bg[3] + fg[3])};
    case 23:
      // Picks the value nearer to 0.5, and the front on a tie: 0.4 lies 0.1 away and 0.7 lies 0.2
      // away, so 0.4 is kept. Mode 24 picks the farther one, again with ties to the front.
      return perChannel([](float f, float b) { return std::fabs(0.5f - b) < std::fabs(0.5f - f) ? b : f; }, bg[3]);
    case 24:
      return perChannel([](float f, float b) { return std::fabs(0.5f - b) > std::fabs(0.5f - f) ? b : f; }, bg[3]);
    case 25:
    case 43: return perChannel([](float f, float b) { return f >= b ? f - b : 0.0f; }, Clamp01(fg[3] + bg[3]));
    default: return fg;  // the pieces that return the front, 47 included when the dissolve keeps it
  }
}

// The reference for the standard driver: premultiply both inputs, mix from their clamped sum
// towards the piece, clamp, then divide the colour by the alpha. Alpha itself is mixed in the same
// way as the colours.
V Standard(int mode, V fg, V bg, float mix) {
  for (int c = 0; c < 3; ++c) fg[c] *= fg[3], bg[c] *= bg[3];
  V og;
  for (int c = 0; c < 4; ++c) og[c] = Clamp01(fg[c] + bg[c]);
  const V a = Piece(mode, fg, bg);
  V out;
  for (int c = 0; c < 4; ++c) out[c] = Clamp01(og[c] + (a[c] - og[c]) * mix);
  // At zero alpha the colour is left as it is, since dividing would give infinities or NaN.
  if (out[3] > 0)
    for (int c = 0; c < 3; ++c) out[c] /= out[3];
  return out;
}

// The reference for the light driver. The front's alpha is replaced by its brightest channel, so
// the alpha passed in has no effect, and the mix starts from the dimmed back instead of the
// clamped sum.
V Light(int mode, V fg, V bg, float mix) {
  fg[3] = std::max({fg[0], fg[1], fg[2]});
  // A front without light skips the back altogether and is returned with alpha 0.
  if (fg[3] > 0) {
    fg = Clamp01(fg);
    // The back is premultiplied and dimmed per channel by the front. An opaque grey back of 0.5
    // under a front of (1, 0.5, 0) becomes (0, 0.25, 0.5), with its alpha unchanged.
    for (int c = 0; c < 3; ++c) bg[c] *= bg[3] * (1 - fg[c]);
    // Unlike in Standard, the piece is clamped before the mix, so a negative or oversized value
    // cannot pull on the blend.
    fg = Clamp01(Piece(mode, fg, bg));
    for (int c = 0; c < 4; ++c) fg[c] = bg[c] + (fg[c] - bg[c]) * mix;
    if (fg[3] > 0)
      for (int c = 0; c < 3; ++c) fg[c] /= fg[3];
  }
  return fg;
}

// A float image of w x h pixels, bottom row first.
std::unique_ptr<gltest::PixelImage> FloatImage(int w, int h) {
  return std::make_unique<gltest::PixelImage>(w, h, 128, kRGBA, 1, true);
}
void Put(gltest::PixelImage& image, int x, int y, const V& p) {
  for (int c = 0; c < 4; ++c) image.At<float>(x, y, c) = p[c];
}
V Get(const gltest::PixelImage& image, int x, int y) {
  V p;
  for (int c = 0; c < 4; ++c) p[c] = image.At<float>(x, y, c);
  return p;
}

// Front pixel x and back pixel y of the table, half-rounded as the textures keep them.
V FrontAt(int x) {
  V p = kPixels[std::size_t(x)];
  for (float& c : p) c = HalfRound(c);
  return p;
}

// Each table pixel is a block of kBlock x kBlock equal pixels, so the textures' linear
// filtering, a fraction of a texel off the centres, only ever mixes equal values; the centre
// of each block is compared.
constexpr int kBlock = 3;
// The 10 is the number of pixels in kPixels and must change with it: Compare walks kPixels.size()
// cells and would otherwise read outside the image.
constexpr int kSide = 10 * kBlock;

// The front varies along x and the back along y, so one draw of 30 x 30 pixels holds each of the
// 100 pairings.
struct Pair {
  std::unique_ptr<gltest::PixelImage> front, back;
  Pair() : front(FloatImage(kSide, kSide)), back(FloatImage(kSide, kSide)) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        Put(*front, x, y, FrontAt(x / kBlock));
        Put(*back, x, y, FrontAt(y / kBlock));
      }
  }
};

// The drawn pixel of front x and back y.
V Cell(const gltest::PixelImage& image, int x, int y) { return Get(image, x * kBlock + 1, y * kBlock + 1); }

// Draws the mode over every tile of the destination as the whole-image operation does, with
// the chosen driver. Runs on the worker.
void DrawMode(const ApplyMode& mode, bool light, const XIImage& front, const XIImage& back, XIImage& destination,
              float mix) {
  SubImageTexture a(&front), b(&back);
  TiledBuffer tiles(&destination);
  while (tiles.Next()) {
    // The state is read before anything is changed and applied again after the draw, so one tile's
    // settings do not carry over to the next.
    State saved(2);
    saved.Retrieve();
    // Both textures must be moved to the current tile before the mode is applied, or the draw
    // would sample the area of an earlier tile.
    a.SetRegion(tiles.GetCurrentTile());
    b.SetRegion(tiles.GetCurrentTile());
    // Fixed-function blending has to be out of the way, because the program works out the finished
    // pixel and the destination's old contents must not mix in.
    BlendFunc::Replace.Apply();
    DepthFunc::Always.Apply();
    if (light)
      mode.ApplyLight(a, b, mix);
    else
      mode.Apply(a, b, mix);
    EffectProgram::DrawRegion(tiles.GetCurrentTile(), GL_TEXTURE1);
    saved.Apply();
  }
}

// The relative part is the step of a half float at 1, and the absolute part takes over near 0,
// where a relative bound would allow nothing. A wanted 1 allows about 0.00104. A NaN fails the
// comparison and so counts as a difference.
bool Near(float got, float want) {
  return std::fabs(got - want) <= std::ldexp(1.0f, -10) * std::fabs(want) + std::ldexp(1.0f, -14);
}

// Compares every pixel of the drawn table; answers the failures (at most a few listed).
std::string Compare(const gltest::PixelImage& got, int mode, bool light, float mix) {
  std::string failures;
  int count = 0;
  for (int y = 0; y < int(kPixels.size()); ++y)
    for (int x = 0; x < int(kPixels.size()); ++x) {
      const V want = light ? Light(mode, FrontAt(x), FrontAt(y), mix) : Standard(mode, FrontAt(x), FrontAt(y), mix);
      const V have = Cell(got, x, y);
      for (int c = 0; c < 4; ++c)
        if (!Near(have[c], want[c])) {
          if (++count <= 12)
            failures += " [front " + std::to_string(x) + " back " + std::to_string(y) + " ch " + std::to_string(c) +
                        ": " + std::to_string(have[c]) + " want " + std::to_string(want[c]) + "]";
        }
    }
  return failures;
}

struct NamedMode {
  int value;
  ApplyMode* mode;
};

// Pairs each mode with the number Piece knows it by. A mode added here needs a case in Piece
// unless it returns the front, which is the default there.
std::vector<NamedMode> AllModes() {
  std::vector<NamedMode> modes;
  for (int v = 0; v < kApplyModeCount; ++v) modes.push_back({v, ApplyMode::ModeOf(PixelApplyMode(v))});
  modes.push_back({kNone, &ApplyMode::sNone});
  modes.push_back({kCopy, &ApplyMode::sCopy});
  modes.push_back({kFront, &ApplyMode::sFront});
  modes.push_back({kBack, &ApplyMode::sBack});
  modes.push_back({kUnder, &ApplyMode::sUnder});
  return modes;
}

}  // namespace

TEST(GLApplyMode, EveryModeThroughBothDriversMatchesItsFormula) {
  Pair pair;
  const int n = kSide;
  gltest::RunOnWorker([&] {
    for (const NamedMode& named : AllModes()) {
      if (named.value == kApplySoftDissolve) continue;  // random: its own test
      // Fresh programs of the same piece, so the process-wide modes keep their first driver.
      ApplyMode standard(named.mode->ApplyPiece().Source().c_str());
      ApplyMode light(named.mode->ApplyPiece().Source().c_str());
      for (float mix : {0.0f, 0.5f, 1.0f}) {
        auto out = FloatImage(n, n);
        DrawMode(standard, false, *pair.front, *pair.back, *out, mix);
        EXPECT_EQ(Compare(*out, named.value, false, mix), "") << "mode " << named.value << " mix " << mix;
      }
      auto out = FloatImage(n, n);
      DrawMode(light, true, *pair.front, *pair.back, *out, 1.0f);
      EXPECT_EQ(Compare(*out, named.value, true, 1.0f), "") << "light mode " << named.value;
    }
  });
}

TEST(GLApplyMode, PiecesKeepTheirEdgeCases) {
  // The pieces themselves, through the reference: the table's edge cases hold there, and the
  // drawing test ties the reference to the card.
  const V fg{0.4f, 0.4f, 0.4f, 1}, bg{0.7f, 0.7f, 0.7f, 1};
  EXPECT_FLOAT_EQ(Piece(23, fg, bg)[0], 0.4f);
  EXPECT_EQ(Piece(23, fg, fg), fg);
  EXPECT_EQ(Piece(6, bg, bg), bg);
  EXPECT_EQ(Piece(7, bg, bg), bg);
  EXPECT_EQ(Piece(20, V{0, 0, 0, 1}, bg), (V{0, 0, 0, 0}));
  EXPECT_EQ(Piece(20, fg, V{0, 0, 0, 1}), (V{0.4f, 0.4f, 0.4f, 1}));
  // Mix 0 is the clamped sum of the premultiplied inputs; a transparent output keeps its colour.
  EXPECT_EQ(Standard(26, V{1, 1, 1, 1}, V{1, 0, 0, 1}, 0), (V{1, 1, 1, 1}));
  EXPECT_EQ(Standard(kNone, V{0.5f, 0.5f, 0.5f, 0}, V{0.25f, 0, 0, 0}, 0.0f), (V{0, 0, 0, 0}));
  // The card's Normal is not the CPU blend: the front counts its alpha twice.
  const V normal = Standard(0, V{1, 1, 1, 0.5f}, V{0, 0, 0, 1}, 1);
  EXPECT_FLOAT_EQ(normal[3], 1.0f);
  EXPECT_FLOAT_EQ(normal[0], 0.25f);
}

TEST(GLApplyMode, WholeImageOperationDrawsTheModeOfTheValue) {
  Pair pair;
  const int n = kSide;
  // The sample holds a plain formula, a hue mode, a value that falls to the front in the reference
  // and the clamped subtraction, so a shifted lookup would show up as a wrong picture.
  for (int mode : {0, 3, 17, 26, 43}) {
    auto out = FloatImage(n, n);
    ApplyMode::Apply(pair.front.get(), pair.back.get(), nullptr, out.get(), PixelApplyMode(mode), 1.0f);
    EXPECT_TRUE(Shared::LastRequestSucceeded());
    EXPECT_EQ(Compare(*out, mode, false, 1.0f), "") << "mode " << mode;
  }
  // Above 48 the tile is drawn with no program and no texture: the current colour, flat.
  auto flat = FloatImage(n, n);
  ApplyModeTheaded(pair.front.get(), pair.back.get(), nullptr, flat.get(), PixelApplyMode(49), 1.0f);
  EXPECT_TRUE(Shared::LastRequestSucceeded());
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) EXPECT_EQ(Get(*flat, x, y), Get(*flat, 0, 0)) << x << "," << y;
  // Both ends of the range are tried: 49 is the first value past the last mode and -1 the last
  // before the first.
  EXPECT_EQ(ApplyMode::GetApplyMode(PixelApplyMode(49)), nullptr);
  EXPECT_EQ(ApplyMode::GetApplyMode(PixelApplyMode(-1)), nullptr);
  EXPECT_EQ(ApplyMode::GetApplyMode(kApplyNormal), &ApplyMode::sOver);
  EXPECT_EQ(ApplyMode::GetApplyMode(kApplySubtractTop), &ApplyMode::sReverseSubtractBasic);
}

TEST(GLApplyMode, SoftDissolveDrawsWithItsRandomAndRepeats) {
  Pair pair;
  const int n = kSide;
  auto first = FloatImage(n, n), second = FloatImage(n, n);
  ApplyModeTheaded(pair.front.get(), pair.back.get(), nullptr, first.get(), kApplySoftDissolve, 1.0f);
  ApplyModeTheaded(pair.front.get(), pair.back.get(), nullptr, second.get(), kApplySoftDissolve, 1.0f);
  // The bytes must match exactly: the random pattern depends on fixed inputs, not on the time or
  // the number of draws.
  EXPECT_EQ(first->mPixels, second->mPixels);
  gltest::RunOnWorker([] {
    ApplyMode::sSoftDissolve.EffectProgram::Apply();
    p2f random;
    ApplyMode::sSoftDissolve.GetUniform("random", random);
    EXPECT_FLOAT_EQ(random.x, 1920.0f);
    EXPECT_FLOAT_EQ(random.y, 0.0f);
    // Leaves no program bound for whatever runs on the worker next.
    glUseProgram(0);
  });
  // A back of alpha 0 never reaches 1.0001: the front is kept; an opaque back nearly always does.
  int blended = 0, opaque = 0;
  for (int y = 0; y < int(kPixels.size()); ++y)
    for (int x = 0; x < int(kPixels.size()); ++x) {
      const V fg = FrontAt(x), bg = FrontAt(y);
      const V got = Cell(*first, x, y);
      const V kept = Standard(kApplyDissolve, fg, bg, 1);
      // Comparing floats for equality works here because 0, 0.5 and 1 survive the half rounding
      // exactly. Backs with alpha 0.5 are held to neither result.
      if (bg[3] == 0) {
        for (int c = 0; c < 4; ++c) EXPECT_TRUE(Near(got[c], kept[c])) << x << "," << y;
      } else if (bg[3] == 1) {
        ++opaque;
        V pre = fg, back = bg;
        for (int c = 0; c < 3; ++c) pre[c] *= pre[3], back[c] *= back[3];
        V want;
        // The dissolved result by hand: premultiplied inputs weighted once more by the front's
        // alpha, in the alpha channel too. A front alpha of 0.5 over an opaque back gives 0.25 +
        // 0.5 = 0.75.
        for (int c = 0; c < 4; ++c) want[c] = Clamp01(pre[c] * pre[3] + back[c] * (1 - pre[3]));
        if (want[3] > 0)
          for (int c = 0; c < 3; ++c) want[c] /= want[3];
        bool same = true;
        for (int c = 0; c < 4; ++c) same = same && Near(got[c], want[c]);
        blended += same;
      }
    }
  // Five opaque backs times ten fronts make 50 cells, of which at most one may miss the blended
  // value.
  EXPECT_GE(blended, opaque - 1);
}

TEST(GLApplyMode, TheFirstDriverStaysForTheLifeOfTheMode) {
  Pair pair;
  const int n = kSide;
  gltest::RunOnWorker([&] {
    ApplyMode mode(ApplyMode::sMultiply.ApplyPiece().Source().c_str());
    // No driver is chosen when the mode is built; the first draw settles it.
    EXPECT_TRUE(mode.DriversPending());
    auto out = FloatImage(n, n);
    DrawMode(mode, true, *pair.front, *pair.back, *out, 1.0f);
    EXPECT_FALSE(mode.DriversPending());
    auto again = FloatImage(n, n);
    DrawMode(mode, false, *pair.front, *pair.back, *again, 1.0f);
    // The second draw asked for the standard driver, yet it is compared with the light reference,
    // because the light driver came first and stays attached.
    EXPECT_EQ(Compare(*again, 3, true, 1.0f), "");
    EXPECT_EQ(mode.ShaderAt(1), &ApplyMode::sMainLight);
  });
}

TEST(GLBlendOp, PresetsApplyAndRetrieveTheirThreeParts) {
  gltest::RunOnWorker([] {
    // A source factor of zero and the source colour as destination factor give destination times
    // source. Only the colours multiply; the alpha is composited as an ordinary over.
    BlendOp::Multiply.Apply();
    BlendOp got;
    got.Retrieve();
    EXPECT_EQ(got.func.srcRGB, GLenum(GL_ZERO));
    EXPECT_EQ(got.func.dstRGB, GLenum(GL_SRC_COLOR));
    EXPECT_EQ(got.func.srcAlpha, GLenum(GL_ONE));
    EXPECT_EQ(got.func.dstAlpha, GLenum(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(got.equation.rgb, GLenum(GL_FUNC_ADD));
    EXPECT_TRUE(got.func.enabled);
    EXPECT_EQ(got.color.color.a, 1.0f);
    // The presets that share a setting, and one that splits its equations.
    struct Row {
      const BlendOp* op;
      GLenum src, dst, srcA, dstA, eq, eqA;
    };
    const Row rows[] = {
        {&BlendOp::Default, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, GL_FUNC_ADD},
        {&BlendOp::Composite, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, GL_FUNC_ADD},
        {&BlendOp::Additive, GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, GL_FUNC_ADD},
        {&BlendOp::Lighten, GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_MAX, GL_FUNC_ADD},
        {&BlendOp::Screen, GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, GL_FUNC_ADD},
        {&BlendOp::Max, GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_MAX, GL_FUNC_ADD},
        {&BlendOp::Min, GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_MIN, GL_FUNC_ADD},
        {&BlendOp::Darken, GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_MIN, GL_FUNC_ADD},
        {&BlendOp::Subtractive, GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD},
        {&BlendOp::Difference, GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD},
        {&BlendOp::Replace, GL_ONE, GL_ZERO, GL_ONE, GL_ZERO, GL_FUNC_ADD, GL_FUNC_ADD},
    };
    for (const Row& row : rows) {
      row.op->Apply();
      // A fresh object for each row makes the values come from Retrieve and not from the preset
      // that was applied.
      BlendOp back;
      back.Retrieve();
      EXPECT_EQ(back.func.srcRGB, row.src);
      EXPECT_EQ(back.func.dstRGB, row.dst);
      EXPECT_EQ(back.func.srcAlpha, row.srcA);
      EXPECT_EQ(back.func.dstAlpha, row.dstA);
      EXPECT_EQ(back.equation.rgb, row.eq);
      EXPECT_EQ(back.equation.alpha, row.eqA);
      EXPECT_TRUE(back.equation.enabled);
    }
    // The default state is the default preset.
    BlendOp::Replace.Apply();
    glBlendColor(0, 0, 0, 0);
    SetDefault();
    BlendOp def;
    def.Retrieve();
    EXPECT_EQ(def.func.srcRGB, GLenum(GL_SRC_ALPHA));
    EXPECT_EQ(def.func.dstAlpha, GLenum(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(def.color.color.r, 1.0f);
  });
}

// The hook throws at the start of the second tile's turn, index 1, once the first has already
// written pixels. The destination must then end up cleared as a whole, not half drawn.
TEST(GLImageOperations, AFailureOnTheWorkerLeavesTheDestinationTransparent) {
  // Two tiles across: the first is read back into the destination before the second fails.
  const int w = 2100, h = 4;
  auto front = FloatImage(w, h), back = FloatImage(w, h), out = FloatImage(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Put(*front, x, y, V{0.5f, 0.25f, 1, 1});
      Put(*back, x, y, V{0, 1, 0, 1});
    }
  // A pattern other than zero tells a cleared destination from one that was never touched.
  std::fill(out->mPixels.begin(), out->mPixels.end(), std::uint8_t(0xAB));
  imageops::sTileHook = [](int tile) {
    if (tile == 1) throw 1;
  };
  ApplyModeTheaded(front.get(), back.get(), nullptr, out.get(), kApplyNormal, 1.0f);
  // The hook is shared by the whole process, so it has to be removed before the next draw, here
  // and for later tests.
  imageops::sTileHook = nullptr;
  EXPECT_FALSE(Shared::LastRequestSucceeded());
  const auto end = out->mPixels.begin() + out->GetRowBytes() * h;
  EXPECT_TRUE(std::all_of(out->mPixels.begin(), end, [](std::uint8_t b) { return b == 0; }));
  // The same call without the fault draws both tiles.
  ApplyModeTheaded(front.get(), back.get(), nullptr, out.get(), kApplyNormal, 1.0f);
  EXPECT_TRUE(Shared::LastRequestSucceeded());
  const V want = Standard(0, V{0.5f, 0.25f, 1, 1}, V{0, 1, 0, 1}, 1);
  // Columns 2047 and 2048 lie on either side of the tile border, and the outer two are the image's
  // edges. The opaque front hides the green back, so (0.5, 0.25, 1, 1) is expected throughout.
  for (int x : {0, 2047, 2048, w - 1})
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(Near(Get(*out, x, 2)[c], want[c])) << x << " " << c;
}

TEST(GLApplyMode, AMaskThatDoesNotCoverTheFrontIsNotRead) {
  // The mask is read over the front's area: a smaller one is left out rather than read past
  // its rows, and the front is drawn unmasked.
  Pair pair;
  auto small = FloatImage(kSide / 2, kSide / 2), out = FloatImage(kSide, kSide);
  ApplyModeTheaded(pair.front.get(), pair.back.get(), small.get(), out.get(), kApplyMultiply, 1.0f);
  EXPECT_TRUE(Shared::LastRequestSucceeded());
  EXPECT_EQ(Compare(*out, 3, false, 1.0f), "");
  // A mask of the front's size is used: alpha 0 everywhere leaves a transparent front.
  auto clear = FloatImage(kSide, kSide);
  ApplyModeTheaded(pair.front.get(), pair.back.get(), clear.get(), out.get(), kApplyMultiply, 1.0f);
  // Column 1 is the opaque white front, so the alpha without a mask would be the back's own, 1 in
  // the first five rows. Multiply also multiplies the alphas, so a masked front gives 0 in every
  // row.
  for (int y = 0; y < int(kPixels.size()); ++y) EXPECT_EQ(Cell(*out, 1, y)[3], 0.0f) << y;
}

TEST(GLApplyMode, ABackSmallerThanTheTileIsTransparentNotReadPastItsRows) {
  Pair pair;
  // The back is 15 x 10 pixels, so the first five cells of row 0 lie inside it. They must also
  // come out as the front alone: an undersized back is dropped whole, not just beyond its edge.
  auto small = FloatImage(kSide / 2, kSide / 3), out = FloatImage(kSide, kSide);
  for (auto& byte : small->mPixels) byte = 0x3F;  // about 0.75 in every channel
  ApplyModeTheaded(pair.front.get(), small.get(), nullptr, out.get(), kApplyAdd, 1.0f);
  EXPECT_TRUE(Shared::LastRequestSucceeded());
  // Add over a transparent back: the front alone.
  for (int x = 0; x < int(kPixels.size()); ++x) {
    const V want = Standard(12, FrontAt(x), V{0, 0, 0, 0}, 1);
    const V got = Cell(*out, x, 0);
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(Near(got[c], want[c])) << x << " " << c << " " << got[c];
  }
}
