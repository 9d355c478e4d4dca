// The wire removal's geometry worked by hand on the default wire, the settings that copy the
// source, the end taper and the band's edges, and damaged values: each gives a defined frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "WireRemovalReference.h"

namespace {

using namespace wiretest;

constexpr long kW = 64, kH = 48;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Opaque, a different colour in every pixel, so a sample at a whole position is that pixel.
Px Opaque(long x, long y) { return {1.0, double(x) / 64.0, double(y) / 48.0, double((x * 7 + y * 3) % 11) / 10.0}; }

PixWorld OpaqueSource() { return MakeWorld(kW, kH, Opaque); }
PixWorld SoftSource() { return MakeWorld(kW, kH, [](long x, long y) { return SoftPicture(x, y, kW, kH); }); }
PixWorld OtherSource() { return MakeWorld(kW, kH, [](long x, long y) { return OtherFrame(x, y, kW, kH); }); }

// The stored channel of a double in build units: float, or truncated toward zero.
double Stored(double v) { return kInteger ? std::trunc(v) : double(float(v)); }

Settings Default(int style) {
  Settings s;
  s.style = style;
  return s;
}

TEST(SimpleWireRemovalGeometry, TheDefaultWireWorkedByHand) {
  const PixWorld source = OpaqueSource();
  const Image in = Read(source);
  WireHost host;
  SimpleWireRemovalParams seen(&host, source);
  Render(host, source, Default(kStyleDisplace), nullptr, &seen);
  EXPECT_FLOAT_EQ(seen.mPointAX, 32.0f);
  EXPECT_FLOAT_EQ(seen.mPointAY, 36.0f);
  EXPECT_FLOAT_EQ(seen.mPointBX, 32.0f);
  EXPECT_FLOAT_EQ(seen.mPointBY, 12.0f);

  // (30, 24): d = 2, s = 12, r = 0.5. Slope 0.5 moves P1 by 1 along the normal (-1, 0), to
  // (29, 24), and mirrors it to (35, 24); mirror weight (1 - 0.5) x 0.5.
  const Image displaced = Read(Render(source, Default(kStyleDisplace)));
  for (int c = 0; c < 4; ++c)
    EXPECT_DOUBLE_EQ(displaced.at(30, 24)[size_t(c)], Stored(0.75 * in.at(29, 24)[size_t(c)] + 0.25 * in.at(35, 24)[size_t(c)]))
        << "channel " << c;
  // Displace Horizontal: the same distances along the row, which here is the wire's normal.
  const Image horizontal = Read(Render(source, Default(kStyleDisplaceHorizontal)));
  EXPECT_EQ(horizontal.at(30, 24), displaced.at(30, 24));

  // Fade at slope 0.5: k = 1 - 0.5 / 0.501 of the alpha, the colour kept.
  const Image faded = Read(Render(source, Default(kStyleFade)));
  const double k = 1.0 - 0.5 / 0.501;
  EXPECT_NEAR(faded.at(30, 24)[0], kInteger ? std::floor(kWhite * k + 0.5) : k, 1e-6);
  for (int c = 1; c < 4; ++c) EXPECT_EQ(faded.at(30, 24)[size_t(c)], in.at(30, 24)[size_t(c)]);

  // (30, 35) lies 1 pixel from A: Frame Offset at slope 1 wants all of the other frame, the
  // taper gives it g = 0.66667.
  const PixWorld other = OtherSource();
  const Image otherIn = Read(other);
  Settings hard = Default(kStyleFrameOffset);
  hard.slope = 1.0;
  const Image offset = Read(Render(source, hard, &other));
  for (int c = 0; c < 4; ++c)
    EXPECT_DOUBLE_EQ(offset.at(30, 35)[size_t(c)],
                     Stored(in.at(30, 35)[size_t(c)] * (1.0 - 0.66667) + otherIn.at(30, 35)[size_t(c)] * 0.66667))
        << "channel " << c;
  // Away from the ends the same pixel column takes the other frame whole.
  EXPECT_EQ(offset.at(30, 24), otherIn.at(30, 24));

  // On the band's edge (d = T = 4) and at A itself (s = 0) the source stays.
  for (const Image& out : {displaced, horizontal, faded, offset}) {
    EXPECT_EQ(out.at(28, 24), in.at(28, 24));
    EXPECT_EQ(out.at(36, 24), in.at(36, 24));
    EXPECT_EQ(out.at(32, 36), in.at(32, 36));
    EXPECT_EQ(out.at(32, 12), in.at(32, 12));
    EXPECT_NE(out.at(31, 24), in.at(31, 24));
  }
}

TEST(SimpleWireRemovalGeometry, FadeSlopeSetsWhereTheBandTurnsTransparent) {
  const PixWorld source = OpaqueSource();
  Settings s = Default(kStyleFade);
  s.thickness = 10.0;
  const Image half = Read(Render(source, s));
  // Row 24, columns 32 - |d|: r = |d| / 10.
  for (long distance = 0; distance < 10; ++distance) {
    const double r = double(distance) / 10.0, alpha = half.at(32 - distance, 24)[0];
    if (r <= 0.499) {
      EXPECT_EQ(half.at(32 - distance, 24), (Px{0, 0, 0, 0})) << "r " << r;
    } else {
      const double k = 1.0 - (1.0 - r) / 0.501;
      EXPECT_NEAR(alpha, kInteger ? std::floor(kWhite * k + 0.5) : k, 1e-6) << "r " << r;
    }
  }
  EXPECT_EQ(half.at(22, 24)[0], kWhite);  // the edge
  // Slope 1 (S = 0.001): a hard edge, every band pixel transparent.
  s.slope = 1.0;
  const Image hard = Read(Render(source, s));
  for (long x = 23; x <= 41; ++x) EXPECT_EQ(hard.at(x, 24)[0], 0.0) << "x " << x;
}

TEST(SimpleWireRemovalGeometry, TheEndsFadeTheReplacementIn) {
  const PixWorld source = OpaqueSource(), other = OtherSource();
  const Image in = Read(source), otherIn = Read(other);
  // Along the centre column near A (row 36 - s) and B (row 12 + s), s = 0.25 .. 1.25 pixels
  // by a half-pixel shift of the points.
  for (double along : {0.25, 0.75, 1.25}) {
    Settings fade = Default(kStyleFade);
    fade.slope = 1.0;  // wants every band pixel transparent
    fade.ay = (36.0 + along) / 48.0;
    fade.by = (12.0 - along) / 48.0;
    const Image faded = Read(Render(source, fade));
    const double keep = 1.0 - 0.66667 * along;
    for (long y : {36L, 12L})
      EXPECT_NEAR(faded.at(32, y)[0], kInteger ? std::floor(kWhite * keep + 0.5) : keep, 1e-6) << along;
    Settings frame = fade;
    frame.style = kStyleFrameOffset;
    const Image offset = Read(Render(source, frame, &other));
    const double g = 0.66667 * along;
    for (long y : {36L, 12L})
      EXPECT_NEAR(offset.at(32, y)[1], Stored(in.at(32, y)[1] * (1.0 - g) + otherIn.at(32, y)[1] * g), 1e-6) << along;
  }
}

TEST(SimpleWireRemovalGeometry, EitherEndOfTheWireMayBePointA) {
  const PixWorld source = SoftSource(), other = OtherSource();
  for (int style = kStyleFade; style <= kStyleDisplaceHorizontal; ++style)
    for (bool vertical : {true, false}) {
      // Along the row of a level wire there is no outside to shift toward.
      if (!vertical && style == kStyleDisplaceHorizontal) continue;
      Settings s = Default(style);
      s.thickness = 5.0;
      if (!vertical) s.ax = 0.25, s.ay = 0.5, s.bx = 0.75, s.by = 0.5;
      Settings swapped = s;
      std::swap(swapped.ax, swapped.bx);
      std::swap(swapped.ay, swapped.by);
      EXPECT_EQ(Read(Render(source, s, &other)).p, Read(Render(source, swapped, &other)).p)
          << "style " << style << (vertical ? " vertical" : " horizontal");
    }
}

TEST(SimpleWireRemovalGeometry, MirrorBlendingChoosesTheSide) {
  const PixWorld source = OpaqueSource();
  const Image in = Read(source);
  Settings s = Default(kStyleDisplace);
  s.thickness = 6.0;
  s.slope = 0.5;
  // Mirror 0: only the own side. (30, 24): d = 2, o = (6 - 2) x 0.5 = 2, P1 at (28, 24).
  s.mirror = 0.0;
  EXPECT_EQ(Read(Render(source, s)).at(30, 24), in.at(28, 24));
  // Mirror 1 on the centre line: d = 0, o = 3, P1 at (29, 24), the mirror P2 at (35, 24).
  s.mirror = 1.0;
  EXPECT_EQ(Read(Render(source, s)).at(32, 24), in.at(35, 24));
}

TEST(SimpleWireRemovalRenderer, SettingsWithoutABandCopyTheSource) {
  const PixWorld source = SoftSource(), other = OtherSource();
  const Image in = Read(source);
  struct Case {
    std::string what;
    Settings s;
  };
  std::vector<Case> cases;
  for (int style = 0; style <= 255; ++style) {
    Settings s = Default(style);
    s.thickness = 0.0;  // the default
    cases.push_back({"thickness 0, style " + std::to_string(style), s});
    if (style > kStyleDisplaceHorizontal) {
      s.thickness = 8.0;
      cases.push_back({"style " + std::to_string(style), s});
    }
  }
  Settings onA = Default(kStyleFade);
  onA.bx = onA.ax + 0.00001;
  onA.by = onA.ay;
  cases.push_back({"A on B", onA});
  for (double frames : {-0.5, 0.0, 0.3, 0.49}) {
    Settings s = Default(kStyleFrameOffset);
    s.frames = frames;
    cases.push_back({"frames " + std::to_string(frames), s});
  }
  // A point or thickness that is not finite.
  for (double bad : {kNaN, kInf, -kInf}) {
    for (int field = 0; field < 5; ++field) {
      Settings s = Default(kStyleFade);
      double* target[] = {&s.ax, &s.ay, &s.bx, &s.by, &s.thickness};
      *target[field] = bad;
      cases.push_back({"field " + std::to_string(field) + " = " + std::to_string(bad), s});
    }
  }
  for (double huge : {1e38, -1e38}) {
    Settings s = Default(kStyleFade);  // finite, but beyond a float once times the width
    s.ax = huge;
    cases.push_back({"point x " + std::to_string(huge), s});
  }
  for (const Case& c : cases) EXPECT_EQ(Read(Render(source, c.s, &other)).p, in.p) << c.what;
}

TEST(SimpleWireRemovalRenderer, FramesToOffsetRoundsHalfUpWithinItsRange) {
  const struct {
    double value;
    int rounded;
  } cases[] = {{-0.5, 0}, {0.49, 0}, {0.5, 1}, {-1.5, -1}, {2.0, 2}, {59.6, 60}, {60.4, 60}, {1e30, 60},
               {-1e30, -60}, {kInf, 60}, {-kInf, -60}, {kNaN, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(RoundedFramesToOffset(float(c.value)), c.rounded) << c.value;
    WireHost host;
    Settings s = Default(kStyleFrameOffset);
    s.frames = c.value;
    const PixWorld source = SoftSource();
    SimpleWireRemovalParams seen(&host, source);
    Render(host, source, s, nullptr, &seen);
    EXPECT_EQ(seen.mFramesToOffset, c.rounded) << c.value;
  }
}

TEST(SimpleWireRemovalRenderer, SlopeAndMirrorOutsideTheirRangeActAsTheirLimits) {
  const PixWorld source = SoftSource(), other = OtherSource();
  struct Case {
    double value, as;
  };
  const Case cases[] = {{kNaN, 0.5}, {kInf, 1.0}, {1e30, 1.0}, {1.7, 1.0}, {-kInf, 0.0}, {-1e30, 0.0}, {-0.2, 0.0}};
  for (int style = kStyleFade; style <= kStyleDisplaceHorizontal; ++style)
    for (const Case& c : cases) {
      Settings bad = Default(style), good = Default(style);
      bad.thickness = good.thickness = 7.0;
      bad.slope = c.value;
      good.slope = c.as;
      EXPECT_EQ(Read(Render(source, bad, &other)).p, Read(Render(source, good, &other)).p)
          << "style " << style << " slope " << c.value;
      bad.slope = good.slope = 0.3;
      bad.mirror = c.value;
      good.mirror = c.as;
      EXPECT_EQ(Read(Render(source, bad, &other)).p, Read(Render(source, good, &other)).p)
          << "style " << style << " mirror " << c.value;
    }
}

TEST(SimpleWireRemovalRenderer, HugeFiniteSettingsGiveADefinedFrame) {
  const PixWorld source = SoftSource(), other = OtherSource();
  for (int style = kStyleFade; style <= kStyleDisplaceHorizontal; ++style) {
    Settings far = Default(style);
    far.thickness = 1e30;
    far.ax = 1e30;
    far.ay = -1e30;
    for (const Px& p : Read(Render(source, far, &other)).p)
      for (double c : p) EXPECT_TRUE(std::isfinite(c)) << "style " << style;
    // A band wider than the frame: every sample of Displace lies far outside and comes back
    // transparent.
    Settings wide = Default(style);
    wide.thickness = 1e30;
    const Image got = Read(Render(source, wide, &other));
    if (style >= kStyleDisplace) {
      for (long x : {0L, 20L, 63L}) EXPECT_EQ(got.at(x, 24), (Px{0, 0, 0, 0})) << "style " << style << " x " << x;
    }
  }
}

TEST(SimpleWireRemovalRenderer, TheOtherFrameIsReadOnlyWhereItHasPixels) {
  const PixWorld source = SoftSource();
  const long w = 40, h = 30;  // a layer that was smaller at the other time
  const PixWorld small = MakeWorld(w, h, [](long x, long y) { return OtherFrame(x, y, w, h); });
  const PixWorld none;
  const Image in = Read(source), smallIn = Read(small);
  Settings s = Default(kStyleFrameOffset);
  s.ax = 0.1, s.ay = 0.2, s.bx = 0.95, s.by = 0.9;
  s.thickness = 9.0;
  s.slope = 1.0;
  EXPECT_EQ(Read(Render(source, s, &none)).p, in.p);
  const Image got = Read(Render(source, s, &small));
  const Expected want = Reference(in, s, 1.0, &smallIn);
  ExpectNear(Render(source, s, &small), want, "smaller other frame");
  long fromOther = 0, beyond = 0;
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) {
      if (got.at(x, y) == in.at(x, y)) continue;
      if (x < w && y < h) ++fromOther;
      else ++beyond;
    }
  EXPECT_GT(fromOther, 50);
  EXPECT_EQ(beyond, 0);
}

TEST(SimpleWireRemovalRenderer, TinyAndEmptyFrames) {
  for (int style = kStyleFade; style <= kStyleDisplaceHorizontal; ++style) {
    Settings s = Default(style);
    s.thickness = 5.0;
    s.ax = 0.0, s.ay = -1.0, s.bx = 1.0, s.by = 2.0;
    const PixWorld one = MakeWorld(1, 1, [](long, long) { return Px{0.5, 0.2, 0.4, 0.6}; });
    ExpectNear(Render(one, s), Reference(Read(one), s, 1.0, nullptr), "1x1 style " + std::to_string(style));
    const PixWorld empty;
    const PixWorld out = Render(empty, s);
    EXPECT_EQ(out.GetWidth(), 0);
  }
}

}  // namespace
