// The buffer transfer pass against the cases of "Composite Under Original" and "Composite Over
// Original" evaluated per pixel in a model of their own: double in the float build, the
// integer builds' whole-number arithmetic in theirs. A table of (source, buffer, opacity)
// pairs reaches every case of both modes; the result lands in the buffer and the output.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "filters/time/timeblend/TimeBlendParams.h"
#include "filters/time/timeblend/TimeBlendPass.h"
#include "filters/time/timeblend/TimeBlendRenderer.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamsTestHost.h"

namespace {

constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr double kFull = double(kBuildWhiteLevel);
using Px = std::array<double, 4>;  // alpha, red, green, blue in 0 ... 1 units

Pix Level(const Px& v) {
  Pix p;
  auto put = [](double u) {
    if constexpr (kInteger) return BuildTraits::Channel(std::lround(u * kFull));
    else return float(u);
  };
  p.alpha = put(v[0]);
  p.red = put(v[1]);
  p.green = put(v[2]);
  p.blue = put(v[3]);
  return p;
}

Px Units(const Pix& p) { return {double(p.alpha), double(p.red), double(p.green), double(p.blue)}; }

// The cases in order, s and b in the build's units, in double (float build) or in whole
// numbers, each quotient rounded half away from 0 as the integer builds divide.
Px Model(int mode, const Px& s, const Px& b, double p) {
  const double F = kFull;
  auto div = [](double a, double d) { return kInteger ? std::round(a / d) : a / d; };
  const double k = kInteger ? div(b[0] * std::floor(p * F + 0.5), F) : p * b[0];
  Px r{};
  if (mode == 1) {
    if (s[0] == 0) return {k, b[1], b[2], b[3]};
    if (s[0] == F || k == 0) return s;
    if (k == F) {
      r[0] = F;
      for (int c = 1; c < 4; ++c) r[size_t(c)] = b[size_t(c)] + div((s[size_t(c)] - b[size_t(c)]) * s[0], F);
      return r;
    }
    const double u = div((F - s[0]) * k, F);
    r[0] = s[0] + u;
    for (int c = 1; c < 4; ++c) r[size_t(c)] = div(u * b[size_t(c)] + s[0] * s[size_t(c)], r[0]);
    return r;
  }
  if (k == 0) return s;
  if (k == F) return {F, b[1], b[2], b[3]};
  if (s[0] == 0) return {k, b[1], b[2], b[3]};
  if (s[0] == F) {
    r[0] = F;
    for (int c = 1; c < 4; ++c) r[size_t(c)] = s[size_t(c)] + div((b[size_t(c)] - s[size_t(c)]) * k, F);
    return r;
  }
  const double u = div((F - k) * s[0], F);
  r[0] = k + u;
  for (int c = 1; c < 4; ++c) r[size_t(c)] = div(u * s[size_t(c)] + k * b[size_t(c)], r[0]);
  return r;
}

struct Case {
  const char* what;
  Px s, b;
  double p;
};

// Every case of both modes, and values between.
const Case kCases[] = {
    {"clear source", {0, 0.2, 0.4, 0.6}, {0.8, 1, 0.5, 0}, 0.5},
    {"opaque source", {1, 0.2, 0.4, 0.6}, {0.8, 1, 0.5, 0}, 0.5},
    {"no opacity", {0.5, 0.2, 0.4, 0.6}, {0.8, 1, 0.5, 0}, 0},
    {"clear buffer", {0.5, 0.2, 0.4, 0.6}, {0, 1, 0.5, 0}, 0.7},
    {"opaque buffer, full opacity", {0.5, 0.2, 0.4, 0.6}, {1, 1, 0.5, 0}, 1},
    {"halves", {0.5, 0.2, 0.4, 0.6}, {0.5, 1, 0.5, 0}, 1},
    {"soft", {0.3, 0.9, 0.1, 0.45}, {0.65, 0.25, 0.75, 0.5}, 0.890625},
    {"opaque source over soft buffer", {1, 0.9, 0.1, 0.45}, {0.65, 0.25, 0.75, 0.5}, 0.890625},
    {"clear source, opaque buffer", {0, 0.9, 0.1, 0.45}, {1, 0.25, 0.75, 0.5}, 0.25},
};

void Transfer(int mode, const Pix& s, const Pix& b, float p, Pix& out, Pix& buffer) {
  ParamsTestHost host;
  PixWorld source(3, 2), dest(3, 2), held(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      source.Line(y).pixels[x] = s;
      held.Line(y).pixels[x] = b;
    }
  KeyFrame key(&host);
  key.SetParamValue(0x940001, ParameterValue::FromInt(mode));
  key.SetParamValue(0x940002, ParameterValue::FromFloat(p));
  TimeBlendParams params(&host, dest);
  params.mBuffer = &held;
  TimeBlendRenderer renderer(&host, key, source, dest, params);
  renderer.Render();
  out = dest.Line(1).pixels[2];
  buffer = held.Line(1).pixels[2];
}

TEST(TimeBlendPass, EveryCaseOfBothModesAgainstTheModel) {
  for (int mode : {1, 2}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << c.what);
      const Pix s = Level(c.s), b = Level(c.b);
      Pix out, buffer;
      Transfer(mode, s, b, float(c.p), out, buffer);
      const Px want = Model(mode, Units(s), Units(b), double(float(c.p)));
      const Px got = Units(out);
      for (size_t i = 0; i < 4; ++i) {
        if constexpr (kInteger) {
          EXPECT_EQ(got[i], want[i]) << i;
        } else {
          EXPECT_NEAR(got[i], want[i], 2e-7 * std::max(1.0, std::fabs(want[i]))) << i;
        }
      }
      EXPECT_EQ(Units(buffer), got) << "the buffer holds the output";
    }
  }
}

TEST(TimeBlendPass, PinnedValues) {
  // Mode 1, alpha 0.5 over 0.5 at p = 1: alpha 0.75, colour (0.25 b + 0.5 s) / 0.75.
  Pix out, buffer;
  Transfer(1, Level({0.5, 0.2, 0.4, 0.6}), Level({0.5, 1, 0.5, 0}), 1.0f, out, buffer);
  const double slack = kInteger ? 1.5 / kFull : 1e-6;
  EXPECT_NEAR(out.alpha / kFull, 0.75, slack);
  EXPECT_NEAR(out.red / kFull, (0.25 * 1 + 0.5 * 0.2) / 0.75, slack);
  EXPECT_NEAR(out.blue / kFull, (0.5 * 0.6) / 0.75, slack);
  // Mode 1 with an opaque source pixel is exactly the source; mode 2 with an opaque buffer at
  // p = 1 never shows the source.
  const Pix s = Level({1, 0.3, 0.6, 0.9}), b = Level({1, 0.7, 0.2, 0.1});
  Transfer(1, s, b, 0.75f, out, buffer);
  EXPECT_EQ(Units(out), Units(s));
  Transfer(2, s, b, 1.0f, out, buffer);
  EXPECT_EQ(Units(out), Units(b));
  // Opacity 0 gives the source, a clear source pixel keeping the buffer's colour in mode 1.
  const Pix clear = Level({0, 0.3, 0.6, 0.9});
  Transfer(1, clear, b, 0.0f, out, buffer);
  EXPECT_EQ(Units(out), (Px{0, double(b.red), double(b.green), double(b.blue)}));
  Transfer(2, clear, b, 0.0f, out, buffer);
  EXPECT_EQ(Units(out), Units(clear));
}

TEST(TimeBlendPass, DamagedOpacityAndOtherModes) {
  const Pix s = Level({0.4, 0.3, 0.6, 0.9}), b = Level({0.8, 0.7, 0.2, 0.1});
  Pix out, buffer, want, wantBuffer;
  // NaN takes the default 0.890625; values outside 0 ... 1 are limited.
  Transfer(1, s, b, std::numeric_limits<float>::quiet_NaN(), out, buffer);
  Transfer(1, s, b, 0.890625f, want, wantBuffer);
  EXPECT_EQ(Units(out), Units(want));
  Transfer(2, s, b, 1e30f, out, buffer);
  Transfer(2, s, b, 1.0f, want, wantBuffer);
  EXPECT_EQ(Units(out), Units(want));
  Transfer(2, s, b, -INFINITY, out, buffer);
  EXPECT_EQ(Units(out), Units(s));
  // Modes other than 1 and 2 leave the block alone.
  for (int mode : {0, 3, -1}) {
    Transfer(mode, s, b, 0.5f, out, buffer);
    EXPECT_EQ(Units(out), (Px{0, 0, 0, 0})) << mode;
    EXPECT_EQ(Units(buffer), Units(b)) << mode;
  }
}

}  // namespace
