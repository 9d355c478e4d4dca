// The time blur renderer against a model that computes the premultiplied weighted average in
// double per pixel: set, add and normalise over frames with transparent, soft and bright
// pixels, first weights of 0 and below, later negative weights, the rows a block leaves
// alone, and an output larger than the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "filters/blur/MultiPassReference.h"
#include "filters/time/timeblur/KRVTimeBlurParams.h"
#include "filters/time/timeblur/KRVTimeBlurPass.h"
#include "filters/time/timeblur/KRVTimeBlurRenderer.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamsTestHost.h"

namespace {

constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr double kFull = double(kBuildWhiteLevel);

using Px = std::array<double, 4>;  // alpha, red, green, blue in 0 ... 1 units

PixWorld MakeFrame(int w, int h, const std::function<Px(int, int)>& f) {
  return multipasstest::MakeWorld(w, h, [&f](long x, long y) { return f(int(x), int(y)); });
}

// A pixel as stored, in the build's units.
Px Stored(const PixWorld& world, int x, int y) {
  const Pix& p = world.Line(y).pixels[x];
  return {double(p.alpha), double(p.red), double(p.green), double(p.blue)};
}

// The model: frames in the build's units with weights in 1.0 units; the output pixel in the
// build's units. The float build's average in double; the integer builds' in the single
// precision steps they take (weights divided by full scale, the alpha term times it again),
// rounded and clamped as they round.
Px Expected(const std::vector<const PixWorld*>& frames, const std::vector<double>& weights, int x, int y) {
  if constexpr (kInteger) {
    const float full = float(kFull);
    float A = 0, R = 0, G = 0, B = 0;
    for (size_t k = 0; k < frames.size(); ++k) {
      const Px s = Stored(*frames[k], x, y);
      const float w = float(weights[k] / kFull), a = float(s[0]);
      const float e = a * w;
      if (k == 0) {
        if (e > 0) {
          A = full * e, R = float(s[1]) * e, G = float(s[2]) * e, B = float(s[3]) * e;
        } else {
          A = R = G = B = 0;
        }
      } else if (a > 0) {
        A += full * e, R += e * float(s[1]), G += e * float(s[2]), B += e * float(s[3]);
      }
    }
    if (!(A > 0)) return {0, 0, 0, 0};
    const auto level = [](float v) { return std::clamp(std::trunc(double(v + 0.5f)), 0.0, kFull); };
    const float q = 1.0f / float(frames.size()), k = full / A;
    return {level(A * q), level(R * k), level(G * k), level(B * k)};
  }
  double A = 0, R = 0, G = 0, B = 0;
  for (size_t k = 0; k < frames.size(); ++k) {
    const Px s = Stored(*frames[k], x, y);
    const double e = s[0] * weights[k];
    if (k == 0) {
      if (e > 0) {
        A = e, R = e * s[1], G = e * s[2], B = e * s[3];
      } else {
        A = R = G = B = 0;
      }
    } else if (s[0] > 0) {
      A += e, R += e * s[1], G += e * s[2], B += e * s[3];
    }
  }
  if (!(A > 0)) return {0, 0, 0, 0};
  return {A / double(frames.size()), R / A, G / A, B / A};
}

// The same average in double, in the build's units unrounded: the integer builds stay within
// half a level of it, plus what single precision adds.
Px ExactAverage(const std::vector<const PixWorld*>& frames, const std::vector<double>& weights, int x, int y) {
  double A = 0, R = 0, G = 0, B = 0;
  for (size_t k = 0; k < frames.size(); ++k) {
    const Px s = Stored(*frames[k], x, y);
    const double e = s[0] / kFull * weights[k];
    if (k == 0 ? e > 0 : s[0] > 0) {
      if (k == 0) A = R = G = B = 0;
      A += e, R += e * s[1], G += e * s[2], B += e * s[3];
    } else if (k == 0) {
      A = R = G = B = 0;
    }
  }
  if (!(A > 0)) return {0, 0, 0, 0};
  return {A / double(frames.size()) * kFull, R / A, G / A, B / A};
}

// Sets, adds and normalises the frames into an output of the given size (the frames' when 0).
PixWorld Blend(const std::vector<const PixWorld*>& frames, const std::vector<double>& weights, int w = 0, int h = 0) {
  ParamsTestHost host;
  KeyFrame key(&host);
  PixWorld dest(w > 0 ? w : frames[0]->GetWidth(), h > 0 ? h : frames[0]->GetHeight());
  KRVTimeBlurParams params(&host, dest);
  params.mCount = int32_t(frames.size());
  params.AllocateBuffer(dest);
  for (size_t k = 0; k < frames.size(); ++k) {
    params.mMode = k == 0 ? timeblur::kModeSet : timeblur::kModeAdd;
    params.mWeight = float(weights[k] / kFull);
    KRVTimeBlurRenderer renderer(&host, key, *frames[k], dest, params);
    renderer.Render();
  }
  params.mMode = timeblur::kModeNormalise;
  KRVTimeBlurRenderer renderer(&host, key, *frames[0], dest, params);
  renderer.Render();
  return dest;
}

void ExpectNear(const Px& got, const Px& want, const char* what, int x, int y) {
  for (size_t c = 0; c < 4; ++c) {
    if constexpr (kInteger) {
      EXPECT_EQ(got[c], want[c]) << what << " channel " << c << " at " << x << "," << y;
    } else {
      EXPECT_NEAR(got[c], want[c], 1e-6 * std::max(1.0, std::fabs(want[c])))
          << what << " channel " << c << " at " << x << "," << y;
    }
  }
}

TEST(TimeBlurRenderer, WorkedAverages) {
  const PixWorld red = MakeFrame(4, 3, [](int, int) { return Px{1, 1, 0, 0}; });
  const PixWorld clear = MakeFrame(4, 3, [](int, int) { return Px{0, 0, 1, 1}; });
  const PixWorld blue = MakeFrame(4, 3, [](int, int) { return Px{1, 0, 0, 1}; });
  const struct {
    const char* what;
    std::vector<const PixWorld*> frames;
    std::vector<double> weights;
    Px want;  // 0 ... 1 units
  } cases[] = {
      // Transparent areas neither darken nor tint: half the alpha, the red kept.
      {"red then clear", {&red, &clear}, {1, 1}, {0.5, 1, 0, 0}},
      // The first frame transparent: its cell starts at zero and the red alone adds.
      {"clear then red", {&clear, &red}, {1, 1}, {0.5, 1, 0, 0}},
      {"weights 1.5 and 0.5", {&red, &blue}, {1.5, 0.5}, {1, 0.75, 0, 0.25}},
      {"transparent in every frame", {&clear, &clear, &clear}, {1, 1, 1}, {0, 0, 0, 0}},
      // A first weight of 0 or below leaves zero cells for the later frames to add to.
      {"first weight 0", {&red, &blue}, {0, 1}, {0.5, 0, 0, 1}},
      {"first weight -1", {&red, &blue}, {-1, 1}, {0.5, 0, 0, 1}},
      // A later negative weight subtracts: alpha (2 - 1) / 2, colour (2 red - 1 blue) / 1.
      {"later weight -1", {&red, &blue}, {2, -1}, {0.5, 2, 0, -1}},
  };
  for (const auto& c : cases) {
    const PixWorld out = Blend(c.frames, c.weights);
    Px want = c.want;
    if constexpr (kInteger) {
      for (double& v : want) v = std::clamp(std::trunc(v * kFull + 0.5), 0.0, kFull);
    }
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) ExpectNear(Stored(out, x, y), want, c.what, x, y);
  }
}

TEST(TimeBlurRenderer, SoftFramesAgainstTheModel) {
  constexpr int kW = 37, kH = 23;
  auto frame = [](int k) {
    return MakeFrame(kW, kH, [k](int x, int y) {
      const double u = x / double(kW), v = y / double(kH);
      const double a = (x + y + k) % 7 == 0 ? 0.0 : 0.5 + 0.5 * std::sin(3 * u + 5 * v + k);
      return Px{a, 0.5 + 0.5 * std::cos(7 * u - k), v, 0.3 + 0.4 * std::sin(u * v * 9 + k)};
    });
  };
  const PixWorld f0 = frame(0), f1 = frame(1), f2 = frame(2), f3 = frame(3);
  const std::vector<const PixWorld*> frames = {&f0, &f1, &f2, &f3};
  const std::vector<double> weights = {0.5, 1.25, 1.5, 0.75};
  const PixWorld out = Blend(frames, weights);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Px got = Stored(out, x, y);
      ExpectNear(got, Expected(frames, weights, x, y), "soft", x, y);
      const Px exact = ExactAverage(frames, weights, x, y);
      for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(got[c], exact[c], kInteger ? 0.5 + 2e-6 * kFull : 1e-6) << x << "," << y;
    }
  }
}

TEST(TimeBlurRenderer, FloatColoursAboveOneAreAveragedUnclamped) {
  if constexpr (kInteger) GTEST_SKIP() << "integer pixels hold no colour above white";
  const PixWorld bright = MakeFrame(3, 2, [](int, int) { return Px{1, 4, 2, -0.5}; });
  const PixWorld dim = MakeFrame(3, 2, [](int, int) { return Px{0.5, 1, 0, 0}; });
  const PixWorld out = Blend({&bright, &dim}, {1, 1});
  // Alpha 0.75, colour (4 + 0.5) / 1.5 and so on.
  ExpectNear(Stored(out, 1, 1), {0.75, 3, 4.0 / 3.0, -1.0 / 3.0}, "bright", 1, 1);
}

TEST(TimeBlurRenderer, OnlyTheBlockRowsAreTouched) {
  ParamsTestHost host;
  const PixWorld frame = MakeFrame(5, 6, [](int, int) { return Px{1, 0.25, 0.5, 0.75}; });
  PixWorld dest(5, 6);
  const PixWorld marker = MakeFrame(5, 6, [](int, int) { return Px{0.2, 0.4, 0.6, 0.8}; });
  marker.CopyTo(dest);
  KRVTimeBlurParams params(&host, dest);
  params.mCount = 1;
  params.AllocateBuffer(dest);
  params.mWeight = float(1.0 / kFull);
  KRVTimeBlurPass pass(&host, &frame, &dest, params);
  ShortRect block{};
  block.top = 2;
  block.bottom = 4;
  block.left = 0;
  block.right = 5;
  params.mMode = timeblur::kModeSet;
  pass.RenderBlock(block, 0);
  params.mMode = timeblur::kModeNormalise;
  pass.RenderBlock(block, 0);
  const float* cells = params.Buffer();
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 5; ++x) {
      const bool inside = y >= 2 && y < 4;
      EXPECT_EQ(Stored(dest, x, y), inside ? Stored(frame, x, y) : Stored(marker, x, y)) << x << "," << y;
      // Cells outside keep their start (1, 0, 0, 0).
      const float* c = cells + (size_t(y) * 5 + size_t(x)) * 4;
      if (!inside) {
        EXPECT_EQ(c[0], 1.0f);
        EXPECT_EQ(c[1] + c[2] + c[3], 0.0f);
      }
    }
  }
  // Any other mode does nothing.
  params.mMode = 3;
  marker.CopyTo(dest);
  pass.RenderBlock(block, 0);
  EXPECT_EQ(Stored(dest, 1, 2), Stored(marker, 1, 2));
}

TEST(TimeBlurRenderer, AnOutputLargerThanTheFramesStaysInsideTheBuffer) {
  // The buffer is laid out by the output's width over its rows; frames smaller than the
  // output add only where they have pixels (ASan checks the writes).
  const PixWorld small = MakeFrame(6, 4, [](int x, int) { return Px{1, x / 6.0, 0.5, 0.25}; });
  const PixWorld out = Blend({&small, &small}, {1, 1}, 11, 9);
  ASSERT_EQ(out.GetWidth(), 11);
  ASSERT_EQ(out.GetHeight(), 9);
  ExpectNear(Stored(out, 3, 2), Expected({&small, &small}, {1, 1}, 3, 2), "inside", 3, 2);
  ParamsTestHost host;
  PixWorld dest(11, 9);
  KRVTimeBlurParams params(&host, dest);
  params.AllocateBuffer(dest);
  EXPECT_EQ(params.BufferCells(), 99u);
  EXPECT_EQ(params.BufferWidth(), 11);
}

TEST(TimeBlurRenderer, OnePixelFrames) {
  const PixWorld a = MakeFrame(1, 1, [](int, int) { return Px{1, 0.2, 0.4, 0.6}; });
  const PixWorld b = MakeFrame(1, 1, [](int, int) { return Px{0.5, 1, 0, 0}; });
  const PixWorld out = Blend({&a, &b}, {1, 1});
  ExpectNear(Stored(out, 0, 0), Expected({&a, &b}, {1, 1}, 0, 0), "1x1", 0, 0);
}

}  // namespace
