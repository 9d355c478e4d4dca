// The wire removal's pass against the per-pixel rules worked in double precision with a
// sampler of the test's own: every style, slope and mirror blending, on two frame sizes, with
// a vertical, a diagonal and a wire reaching beyond the frame, at full and half resolution.
#include <gtest/gtest.h>

#include <string>

#include "WireRemovalReference.h"
#include "compat/Multiprocessing.h"

namespace {

using namespace wiretest;

// Ends A and B as fractions of the frame's width and height, so one wire fits both sizes:
// "vertical" on 64x48 runs from (32, 36) to (32, 12).
struct Wire {
  const char* name;
  double ax, ay, bx, by;
};

// The last wire's ends lie at x = -19.2 and 89.6 on the 64-wide frame, so no visible pixel falls
// in the end taper.
constexpr Wire kWires[] = {
    {"vertical", 0.5, 0.75, 0.5, 0.25},
    {"diagonal", 0.15, 0.2, 0.8, 0.9},
    {"beyond the frame", -0.3, 0.35, 1.4, 0.62},
};

TEST(SimpleWireRemovalPass, MatchesTheRulesForEveryStyleSlopeAndMirror) {
  // Half of 64 puts the vertical wire on a pixel column; half of 37 puts it at 18.5, between two.
  for (const auto& size : {std::pair<long, long>{64, 48}, std::pair<long, long>{37, 29}}) {
    const long w = size.first, h = size.second;
    const PixWorld source = MakeWorld(w, h, [&](long x, long y) { return SoftPicture(x, y, w, h); });
    const PixWorld offset = MakeWorld(w, h, [&](long x, long y) { return OtherFrame(x, y, w, h); });
    const Image in = Read(source), other = Read(offset);
    for (const Wire& wire : kWires)
      for (unsigned yDen : {1u, 2u})
        for (int style = kStyleFade; style <= kStyleDisplaceHorizontal; ++style)
          for (double slope : {0.0, 0.5, 1.0})
            for (double mirror : {0.0, 0.5, 1.0}) {
              if (style < kStyleDisplace && mirror != 0.5) continue;  // mirror blending is not read
              Settings s;
              s.style = style;
              s.ax = wire.ax, s.ay = wire.ay, s.bx = wire.bx, s.by = wire.by;
              // Not a whole or half number, so no pixel beside the vertical wire sits exactly on
              // the band's edge, where rounding would decide.
              s.thickness = 6.3;
              s.slope = slope;
              s.mirror = mirror;
              WireHost host;
              // Halves the thickness to 3.15 but leaves the points, which are fractions of the
              // frame as given.
              host.yDen = yDen;
              const PixWorld got = Render(host, source, s, &offset);
              const std::string what = std::to_string(w) + "x" + std::to_string(h) + " " + wire.name + " 1/" +
                                       std::to_string(yDen) + " style " + std::to_string(style) + " slope " +
                                       std::to_string(slope) + " mirror " + std::to_string(mirror);
              ExpectNear(got, Reference(in, s, 1.0 / yDen, &other), what);
            }
  }
}

TEST(SimpleWireRemovalPass, OneAndSixteenWorkersGiveTheSamePixels) {
  const long w = 203, h = 157;
  const PixWorld source = MakeWorld(w, h, [&](long x, long y) { return SoftPicture(x, y, w, h); });
  const PixWorld offset = MakeWorld(w, h, [&](long x, long y) { return OtherFrame(x, y, w, h); });
  for (int style = kStyleFade; style <= kStyleDisplaceHorizontal; ++style) {
    Settings s;
    s.style = style;
    // A spans rows 7.85 to 152.29, so the band crosses nearly the whole height.
    s.ax = 0.1, s.ay = 0.05, s.bx = 0.85, s.by = 0.97;
    s.thickness = 12.0;
    MPSetProcessorsForTesting(1);
    const Image one = Read(Render(source, s, &offset));
    MPSetProcessorsForTesting(16);
    const Image sixteen = Read(Render(source, s, &offset));
    // The count is set outside Render and would otherwise stay at 16 for later tests.
    MPSetProcessorsForTesting(0);
    // Exact equality, with no tolerance.
    EXPECT_EQ(one.p, sixteen.p) << "style " << style;
  }
}

}  // namespace
