// What the vortex renderer keeps whatever the vortices: no vortices copy the source, the same
// time gives the same image on any worker count, the drift follows "Direction", the inverted
// spot and unchosen pixels stay, the previews, and a stop.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "TurbulenceReference.h"
#include "TurbulenceTestSupport.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/DistortReference.h"

namespace {

using namespace turbulencetest;
using distorttest::SameImages;
using SpotTurbulenceFilterNS::Vortex;

// A spot test picture: the centre lies at 0.45 of the width and the edge point is level with it at
// 0.8, so the radius is 0.35 of the width. In an 80 x 60 frame with square pixels at full scale
// that is a circle of radius 28 about (36, 30), which leaves room for pixels inside, on the border
// and outside.
Settings Circle() {
  Settings s;
  s.shape = kSpotCircle;
  s.size = 100;
  s.amplitude = 200;
  s.p1x = 0.45;
  s.p1y = 0.5;
  s.p2x = 0.8;
  s.p2y = 0.5;
  return s;
}

// The comparison is exact, so an empty vortex list has to hand back the source pixel itself at
// both qualities; a resampling that rounds would fail here even with no displacement.
TEST(SpotTurbulenceProperties, NoVorticesCopyTheSource) {
  for (float aspect : {1.0f, 0.9f})
    for (int quality : {0, 2}) {
      TapHost host;
      host.quality = quality;
      host.pixelAspect = aspect;
      const PixWorld source = SmoothPicture(61, 47);
      Settings s = Circle();
      s.complexity = 0;
      EXPECT_TRUE(SameImages(Rendered(host, s, source), source)) << "aspect " << aspect << " quality " << quality;
      s.shape = kSpotNone;
      EXPECT_TRUE(SameImages(Rendered(host, s, source), source)) << "aspect " << aspect << " quality " << quality;
    }
}

TEST(SpotTurbulenceProperties, SameTimeSameImageOtherTimeMoved) {
  TapHost host;
  const PixWorld source = SmoothPicture(80, 60);
  for (const Settings& s : {Settings{}, Circle()}) {
    // The same time is rendered twice and must agree exactly. The two inequalities keep the test
    // honest: without them a renderer that ignored time, or one that only copied the source, would
    // pass.
    const PixWorld first = Rendered(host, s, source, 2.0);
    EXPECT_TRUE(SameImages(first, Rendered(host, s, source, 2.0)));
    EXPECT_FALSE(SameImages(first, Rendered(host, s, source, 2.5)));
    EXPECT_FALSE(SameImages(first, source));
  }
}

// The vortices of one list, by what does not change with time (strength and falloff).
std::map<std::pair<float, float>, Vortex> VorticesAt(const Settings& s, double time) {
  TapHost host;
  const PixWorld source(96, 72);
  std::map<std::pair<float, float>, Vortex> list;
  // The list is copied out inside the callback and no rendering takes place. Only kept vortices
  // are in it, so one that drifts past the keep tests may be found at one time and not at another.
  // Two vortices with the same strength and falloff share one entry, and the later one wins.
  WithRenderer(host, s, source, source, time, nullptr, [&](SpotTurbulenceRenderer&, SpotTurbulenceParams& p) {
    for (int i = 0; i < p.mActiveVortexCount; ++i) list[{p.mVortices[i].mStrength, p.mVortices[i].mFalloff}] = p.mVortices[i];
  });
  return list;
}

TEST(SpotTurbulenceProperties, DriftFollowsDirection) {
  struct Case {
    double direction, dxSign, dySign;
  };
  // The expected signs follow from the angle -180 - direction, with sine for x and cosine for y, y
  // growing downwards. Direction 0 gives (0, -1), up; direction 90 gives an angle of -270 and so
  // (1, 0), right.
  for (const Case& c : {Case{0, 0, -1}, Case{90, 1, 0}, Case{180, 0, 1}, Case{-90, -1, 0}}) {
    Settings s;
    s.direction = c.direction;
    // Each vortex turns its path by up to half the spread either way. Zero spread puts them all on
    // one line, which the tight tolerance on the unit vector needs.
    s.spread = 0;
    // The time step is short so that the drift stays far below the 50 pixel limit used to spot
    // wrapping. With speed 50 a vortex moves at 40 to 250 units a second before the frame factor,
    // about 0.15 for 96 x 72 square pixels, so 0.05 s moves it roughly 0.3 to 1.9 pixels. A wrap
    // jumps by nearly a whole period, 192 or 144.
    const auto before = VorticesAt(s, 1.0), after = VorticesAt(s, 1.05);
    int compared = 0;
    for (const auto& [key, v] : before) {
      const auto it = after.find(key);
      if (it == after.end()) continue;
      const double dx = it->second.mX - v.mX, dy = it->second.mY - v.mY;
      if (std::fabs(dx) > 50 || std::fabs(dy) > 50) continue;  // wrapped round the domain
      ++compared;
      const double length = std::hypot(dx, dy);
      ASSERT_GT(length, 0.0) << c.direction;
      EXPECT_NEAR(dx / length, c.dxSign, 1e-3) << c.direction;
      EXPECT_NEAR(dy / length, c.dySign, 1e-3) << c.direction;
    }
    // Vortices dropped or wrapped between the two times are skipped above, so this makes sure
    // enough were left to prove the direction.
    EXPECT_GT(compared, 20) << c.direction;
  }
  Settings still;
  // At speed 0 the time term vanishes and a position is its random draw alone. The keep tests then
  // decide alike at both times, so both lists must have the same size and exactly equal positions.
  still.speed = 0;
  const auto a = VorticesAt(still, 0.0), b = VorticesAt(still, 7.0);
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [key, v] : a) {
    const auto it = b.find(key);
    ASSERT_NE(it, b.end());
    EXPECT_EQ(it->second.mX, v.mX);
    EXPECT_EQ(it->second.mY, v.mY);
  }
}

TEST(SpotTurbulenceProperties, OneAndSixteenWorkersGiveTheSamePixels) {
  const long w = 203, h = 157;
  const PixWorld source = SmoothPicture(w, h);
  // The weights run from 0 to 1 in eighths and change along both axes, for example 3/8 at (1, 1).
  // A band that read the map from the wrong row would therefore show in the pixels.
  auto map = distorttest::MakeWeightMap(w, h, [](long x, long y) { return double((x + 2 * y) % 9) / 8.0; });
  Settings inverted = Circle();
  inverted.invert = true;
  for (const Settings& s : {Settings{}, Circle(), inverted})
    for (int quality : {0, 2}) {
      auto render = [&](unsigned workers) {
        MPSetProcessorsForTesting(workers);
        TapHost host;
        host.quality = quality;
        // The image is held in a local so that the worker count can be put back to 0 after the
        // render has finished and before the lambda returns.
        PixWorld out = Rendered(host, s, source, 1.25, map.get());
        MPSetProcessorsForTesting(0);
        return out;
      };
      const PixWorld one = render(1);
      EXPECT_TRUE(SameImages(one, render(16))) << "quality " << quality;
      EXPECT_FALSE(SameImages(one, source));
    }
}

// Inside an inverted spot (weight 1 before the inversion) nothing moves; "None" has no inside
// to invert.
TEST(SpotTurbulenceProperties, InvertedSpotKeepsItsInside) {
  TapHost host;
  const long w = 80, h = 60;
  const PixWorld source = SmoothPicture(w, h);
  Settings s = Circle();
  s.invert = true;
  const PixWorld out = Rendered(host, s, source);
  // Only SpotWeight is used from this reference. It depends on the frame, the shape and the border
  // but not on the vortices, so the time given here does not matter.
  const Reference ref(FrameOf(host, w, h), s, 0.5);
  int inside = 0;
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      // The weight is exactly 1 only nearer the centre than the whole border ramp. Inverting makes
      // it 0 there, so those pixels must equal the source bit for bit; pixels on the ramp may move
      // and are skipped.
      if (ref.SpotWeight(ref.frame.X(double(x)), ref.frame.Y(double(y))) < 1.0) continue;
      ++inside;
      ASSERT_TRUE(SamePixel(out.Line(int(y)).pixels[x], source.Line(int(y)).pixels[x])) << x << ", " << y;
    }
  EXPECT_GT(inside, 100);
  EXPECT_FALSE(SameImages(out, source));

  Settings none, noneInverted;
  noneInverted.invert = true;
  EXPECT_TRUE(SameImages(Rendered(host, none, source), Rendered(host, noneInverted, source)));
}

// Where the chooser's weight is 0 the pixels stay; elsewhere the frame still swirls.
TEST(SpotTurbulenceProperties, UnchosenPixelsStay) {
  TapHost host;
  const long w = 80, h = 60;
  const PixWorld source = SmoothPicture(w, h);
  // A hard step rather than a ramp: columns 0 to 39 have weight 0 and the rest weight 1, so no
  // column has a partial weight to allow for.
  auto map = distorttest::MakeWeightMap(w, h, [](long x, long) { return x < 40 ? 0.0 : 1.0; });
  const PixWorld out = Rendered(host, Settings{}, source, 0.5, map.get());
  bool movedRight = false;
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      const bool same = SamePixel(out.Line(int(y)).pixels[x], source.Line(int(y)).pixels[x]);
      if (x < 40) ASSERT_TRUE(same) << x << ", " << y;
      else movedRight = movedRight || !same;
    }
  EXPECT_TRUE(movedRight);
}

TEST(SpotTurbulenceProperties, Previews) {
  using multipasstest::kWhite;
  TapHost host;
  const long w = 80, h = 60;
  const PixWorld source = SmoothPicture(w, h);
  const multipasstest::Image in = multipasstest::Read(source);
  Settings s = Circle();
  s.invert = true;  // the preview shows the spot's own weight, not inverted
  const Reference ref(FrameOf(host, w, h), s, 0.5);
  s.preview = 1;
  const multipasstest::Image grey = multipasstest::Read(Rendered(host, s, source));
  s.preview = 2;
  const multipasstest::Image tinted = multipasstest::Read(Rendered(host, s, source));
  // Channels are in the order alpha, red, green, blue, so this is opaque red.
  const double red[4] = {kWhite, kWhite, 0, 0};
  const double tolerance = multipasstest::kInteger ? 1.0 : 1e-5;
  bool ramp = false;
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      const double wt = ref.SpotWeight(ref.frame.X(double(x)), ref.frame.Y(double(y)));
      // Records that some pixel lay well within the border ramp; otherwise the comparison could
      // pass on plain 0 and 1 weights.
      ramp = ramp || (wt > 0.1 && wt < 0.9);
      ASSERT_EQ(grey.at(x, y)[0], kWhite);
      for (int c = 1; c < 4; ++c) ASSERT_NEAR(grey.at(x, y)[size_t(c)], wt * kWhite, tolerance) << x << ", " << y;
      for (int c = 0; c < 4; ++c) {
        const double span = red[c] - in.at(x, y)[size_t(c)];
        // The tint goes at most halfway to red: weight 1 gives the mean of source and red, weight
        // 0.5 a quarter of the way. Alpha is mixed in the same way.
        const double want = in.at(x, y)[size_t(c)] + span * wt / 2;
        // The integer builds mix in 1024ths.
        const double steps = multipasstest::kInteger ? std::fabs(span) / 2048.0 : 1e-6 * kWhite;
        // Rounding the mix to 1024ths can be off by half a step, which is the span divided by
        // 2048; this is added to the rounding of the stored value.
        ASSERT_NEAR(tinted.at(x, y)[size_t(c)], want, tolerance + steps) << x << ", " << y << " channel " << c;
      }
    }
  EXPECT_TRUE(ramp);

  // Other items render the turbulence, as does any preview without a spot.
  s.preview = 0;
  const PixWorld off = Rendered(host, s, source);
  for (int item : {3, 7, 255, -1}) {
    s.preview = item;
    EXPECT_TRUE(SameImages(Rendered(host, s, source), off)) << item;
  }
  Settings none;
  const PixWorld plain = Rendered(host, none, source);
  for (int item : {1, 2}) {
    none.preview = item;
    EXPECT_TRUE(SameImages(Rendered(host, none, source), plain)) << item;
  }
}

// A stop at the first poll leaves the band's rows as the destination held them.
TEST(SpotTurbulenceProperties, StopLeavesTheDestination) {
  TapHost host;
  host.withQueue = false;
  host.stopFrom = 0;
  const PixWorld source = SmoothPicture(40, 30);
  const PixWorld dest(40, 30);
  WithRenderer(host, Settings{}, source, dest, 0.5, nullptr, [](SpotTurbulenceRenderer& r, SpotTurbulenceParams&) { r.Render(); });
  EXPECT_TRUE(SameImages(dest, PixWorld(40, 30)));
  // Shows that the renderer did ask whether to stop, so the untouched destination is the result of
  // the stop and not of a renderer that never began.
  EXPECT_GT(host.polls.load(), 0);
}

}  // namespace
