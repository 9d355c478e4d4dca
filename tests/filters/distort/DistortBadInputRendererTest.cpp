// Key frames hold whatever a host or a caller gives: the renderers take values at and beyond
// the valid ranges, values that are not numbers, and images of one pixel or none, and give
// defined pixels (transparent where a position is not a number) without reading or writing
// outside their images.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "DistortReference.h"
#include "BulgeReference.h"
#include "FloMotionReference.h"
#include "LensReference.h"
#include "SplitReference.h"
#include "TwirlReference.h"
#include "filters/distort/bulge/KRVBulgeRenderer.h"
#include "filters/distort/flomotion/FloMotionRenderer.h"
#include "filters/distort/lens/LensRenderer.h"
#include "filters/distort/split/SplitRenderer.h"
#include "filters/distort/twirl/KRVTwirlRenderer.h"

namespace {

using namespace distorttest;

// A NaN fails each ordered comparison, so a range check written as a pair of rejections (below the
// minimum, above the maximum) lets it through. 1e30 is a finite float whose square is past float's
// largest value, about 3.4e38, so a squared distance or length turns infinite and a later inf -
// inf or inf / inf gives NaN.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kHuge = 1e30f;

// The value is written as a float even where the filter keeps a switch or a list item under that
// id. A 0 is harmless there, since 0.0f has all its bits clear and reads as integer 0.
struct Value {
  uint32_t id;
  float value;
};

// Parameters a case doesn't list are left as a new key frame holds them. The name is a bare
// pointer, so it has to outlive the case, as a string literal does. A point takes two entries: its
// id for x and id + 1 for y.
struct BadCase {
  const char* name;
  std::vector<Value> values;
};

// Every pixel's channels are numbers within the build's range.
void ExpectDefinedPixels(const PixWorld& out, const std::string& what) {
  // An image without pixels passes with no check made, so for it the test shows only that the
  // render returns. The assertion leaves this function alone at the first bad pixel, and the
  // caller goes on with its next render.
  for (int y = 0; y < int(out.GetHeight()); ++y)
    for (int x = 0; x < int(out.GetWidth()); ++x) {
      const Pix& p = out.Line(y).pixels[x];
      // Widening to double lets one check serve whichever channel type the build uses.
      for (double v : {double(p.alpha), double(p.red), double(p.green), double(p.blue)})
        ASSERT_TRUE(std::isfinite(v) && v >= 0.0 && v <= kWhite * 1.5) << what << " at (" << x << ", " << y << ")";
    }
}

// R is a renderer that RenderWith can construct and run. Each case renders twelve times: two
// qualities, three image sizes, and with and without a weight map.
template <class R>
void RenderBadCases(const char* renderer, const std::vector<BadCase>& cases) {
  for (const BadCase& c : cases)
    for (int quality : {0, 2})
      for (const auto& [w, h] : {std::pair{37L, 23L}, {1L, 1L}, {0L, 0L}}) {
        // A new host and key frame for each quality and size keep one combination's settings out
        // of the next; only the two map variants share them.
        TapHost host;
        host.quality = quality;
        KeyFrame key(&host);
        for (const Value& v : c.values) SetFloat(key, v.id, v.value);
        const PixWorld source = Checkered(w, h);
        // Weights repeat 0, 0.5, 1 along a row, so the 37-pixel image mixes unmoved, partly moved
        // and fully moved pixels. The 1 x 1 image has just column 0, so its mapped render runs at
        // weight 0 and the render without a map is the one that exercises the distortion there.
        auto map = MakeWeightMap(w, h, [](long x, long) { return double(x % 3) / 2.0; });
        // The cast gives both list elements the same pointer type, which the braced list needs to
        // deduce its own. `map` keeps ownership and outlives both renders.
        for (ChannelProcessMap* m : {static_cast<ChannelProcessMap*>(nullptr), map.get()}) {
          const PixWorld out = RenderWith<R>(host, key, source, m);
          ExpectDefinedPixels(out, std::string(renderer) + ": " + c.name + " at quality " + std::to_string(quality));
        }
      }
}

TEST(DistortBadInput, Twirl) {
  // 35999 degrees is one degree short of 100 full turns.
  RenderBadCases<KRVTwirlRenderer>(
      "twirl", {{"defaults", {{kTwirlAngleID, 90}, {kTwirlRadiusID, 30}, {kTwirlCenterID, 0.5f}, {kTwirlCenterID + 1, 0.5f}}},
                {"angle 35999", {{kTwirlAngleID, 35999}, {kTwirlRadiusID, 1000}}},
                {"angle -35999", {{kTwirlAngleID, -35999}, {kTwirlRadiusID, 50}}},
                {"huge angle", {{kTwirlAngleID, kHuge}, {kTwirlRadiusID, 50}}},
                {"undistort 1000", {{kTwirlAngleID, 90}, {kUndistortID, 1000}}},
                {"undistort -1000", {{kTwirlAngleID, 90}, {kUndistortID, -1000}}},
                {"negative radius", {{kTwirlAngleID, 90}, {kTwirlRadiusID, -50}}},
                {"huge radius", {{kTwirlAngleID, 90}, {kTwirlRadiusID, kHuge}}},
                {"centre far off", {{kTwirlAngleID, 90}, {kTwirlRadiusID, 50}, {kTwirlCenterID, kHuge}, {kTwirlCenterID + 1, -kHuge}}},
                {"NaN sliders", {{kTwirlAngleID, kNaN}, {kTwirlRadiusID, kNaN}, {kUndistortID, kNaN}}},
                {"NaN centre", {{kTwirlAngleID, 90}, {kTwirlRadiusID, 50}, {kTwirlCenterID, kNaN}, {kTwirlCenterID + 1, kNaN}}}});
}

TEST(DistortBadInput, Lens) {
  // NaN convergence also comes alone beside a usable size: when all the sliders are NaN, a
  // renderer that stops at the size would not get as far as the convergence.
  RenderBadCases<LensRenderer>(
      "lens", {{"defaults", {{kLensSizeID, 50}, {kLensConvergenceID, 100}, {kLensCenterID, 0.5f}, {kLensCenterID + 1, 0.5f}}},
               {"convergence -2000", {{kLensSizeID, 500}, {kLensConvergenceID, -2000}}},
               {"convergence 1000", {{kLensSizeID, 500}, {kLensConvergenceID, 1000}}},
               {"huge convergence", {{kLensSizeID, 50}, {kLensConvergenceID, -kHuge}}},
               {"size 0", {{kLensSizeID, 0}, {kLensConvergenceID, 100}}},
               {"negative size", {{kLensSizeID, -50}, {kLensConvergenceID, 100}}},
               {"huge size", {{kLensSizeID, kHuge}, {kLensConvergenceID, 100}}},
               {"undistort 1000", {{kLensSizeID, 50}, {kLensConvergenceID, -100}, {kUndistortID, 1000}}},
               {"undistort -1000", {{kLensSizeID, 50}, {kLensConvergenceID, -100}, {kUndistortID, -1000}}},
               {"NaN sliders", {{kLensSizeID, kNaN}, {kLensConvergenceID, kNaN}, {kUndistortID, kNaN}}},
               {"NaN convergence", {{kLensSizeID, 50}, {kLensConvergenceID, kNaN}}},
               {"NaN centre", {{kLensSizeID, 50}, {kLensConvergenceID, 50}, {kLensCenterID, kNaN}, {kLensCenterID + 1, kNaN}}}});
}

TEST(DistortBadInput, Bulge) {
  // On the 23-row image, height 50 gives H = 0.5 x 23 / 4 = 2.875 and a reach of 4H = 11.5 rows,
  // half the image. Height 10000 gives H = 575, so the bulge covers the whole image and every
  // pixel goes through the profile table. The last case stores an id that is not among those
  // BulgeReference.h names for the bulge.
  RenderBadCases<KRVBulgeRenderer>(
      "bulge", {{"depth 100", {{kBulgeDepthID, 100}, {kBulgeHeightID, 50}, {kBulgeFollowsID, 0}, {kBulgeWidthID, 80}}},
                {"depth -100", {{kBulgeDepthID, -100}, {kBulgeHeightID, 50}}},
                {"depth 500", {{kBulgeDepthID, 500}, {kBulgeHeightID, 50}}},
                {"depth -500", {{kBulgeDepthID, -500}, {kBulgeHeightID, 10000}}},
                {"huge depth", {{kBulgeDepthID, kHuge}, {kBulgeHeightID, 50}}},
                {"huge height", {{kBulgeDepthID, 50}, {kBulgeHeightID, kHuge}}},
                {"negative height", {{kBulgeDepthID, 50}, {kBulgeHeightID, -50}}},
                {"width 0", {{kBulgeDepthID, 50}, {kBulgeHeightID, 50}, {kBulgeWidthID, 0}}},
                {"NaN sliders", {{kBulgeDepthID, kNaN}, {kBulgeHeightID, kNaN}, {kBulgeWidthID, kNaN}}},
                {"NaN depth", {{kBulgeDepthID, kNaN}, {kBulgeHeightID, 50}}},
                {"NaN width", {{kBulgeDepthID, 50}, {kBulgeHeightID, 50}, {kBulgeWidthID, kNaN}}},
                {"NaN centre", {{kBulgeDepthID, 50}, {kBulgeHeightID, 50}, {kBulgeCenterID, kNaN}, {kBulgeCenterID + 1, kNaN}}},
                {"undistort in the key frame", {{kBulgeDepthID, 50}, {kBulgeHeightID, 50}, {0x7A0008, 50}}}});
}

TEST(DistortBadInput, Split) {
  std::vector<BadCase> cases;
  // Eight amounts crossed with three point layouts give 24 cases, and the five below make 29.
  for (float split : {0.0f, 1.0f, 100.0f, 200.0f, 250.0f, -250.0f, kHuge, kNaN}) {
    cases.push_back({"split", {{kSplitID, split}}});
    cases.push_back({"corner points", {{kSplitID, split}, {kSplitPointAID, 0}, {kSplitPointAID + 1, 0}, {kSplitPointBID, 1}, {kSplitPointBID + 1, 1}}});
    // Equal points leave a line of length 0, where normalising its direction would divide 0 by 0.
    cases.push_back({"coinciding points", {{kSplitID, split}, {kSplitPointAID, 0.3f}, {kSplitPointAID + 1, 0.3f}, {kSplitPointBID, 0.3f}, {kSplitPointBID + 1, 0.3f}}});
  }
  // Only A's x and B's y are set here and in the next case, so bad coordinates meet ordinary ones
  // within the same point.
  cases.push_back({"points far off", {{kSplitID, 200}, {kSplitPointAID, -kHuge}, {kSplitPointBID + 1, kHuge}}});
  cases.push_back({"NaN points", {{kSplitID, 200}, {kSplitPointAID, kNaN}, {kSplitPointBID + 1, kNaN}}});
  cases.push_back({"NaN undistort", {{kSplitID, 200}, {kSplitUndistortID, kNaN}}});
  cases.push_back({"undistort 10000", {{kSplitID, 200}, {kSplitUndistortID, 10000}}});
  cases.push_back({"undistort -10000", {{kSplitID, 200}, {kSplitUndistortID, -10000}}});
  RenderBadCases<SplitFilterNS::SplitRenderer>("split", cases);
}

}  // namespace

namespace {

// Flo Motion also reads a checkbox and a popup; a float's bits read as those give a switch that
// is on and an item far beyond the popup's.
TEST(DistortBadInput, FloMotion) {
  // Read as integers, the bits of 1.0f are 1065353216 and those of 2.0f are 1073741824.
  RenderBadCases<FloMotionRenderer>(
      "flo motion",
      {{"amounts 16 and -16", {{kFloAmount1ID, 16}, {kFloAmount2ID, -16}}},
       {"amounts -16 and 16, anti-aliasing as a float", {{kFloAmount1ID, -16}, {kFloAmount2ID, 16}, {kFloAntiAliasID, 2}}},
       {"huge amounts", {{kFloAmount1ID, kHuge}, {kFloAmount2ID, -kHuge}}},
       {"falloff 0.001", {{kFloAmount1ID, 16}, {kFloAmount2ID, 16}, {kFloFalloffID, 0.001f}}},
       {"falloff 10", {{kFloAmount1ID, 16}, {kFloFalloffID, 10}}},
       {"falloff 0", {{kFloAmount1ID, 1}, {kFloFalloffID, 0}}},
       {"negative falloff", {{kFloAmount1ID, 1}, {kFloFalloffID, -10}}},
       {"undistort 1000", {{kFloAmount1ID, 1}, {kFloAmount2ID, -1}, {kUndistortID, 1000}}},
       {"undistort -1000", {{kFloAmount1ID, 1}, {kFloAmount2ID, -1}, {kUndistortID, -1000}}},
       {"wrap as a float", {{kFloAmount1ID, 4}, {kFloWrapID, 1}}},
       {"NaN sliders", {{kFloAmount1ID, kNaN}, {kFloAmount2ID, kNaN}, {kFloFalloffID, kNaN}, {kUndistortID, kNaN}}},
       {"NaN amount", {{kFloAmount1ID, kNaN}, {kFloAmount2ID, 0.5f}}},
       {"NaN knots", {{kFloAmount1ID, 0.5f}, {kFloKnot1ID, kNaN}, {kFloKnot1ID + 1, kNaN}, {kFloKnot2ID, kNaN}}},
       {"knots far off", {{kFloAmount1ID, 16}, {kFloKnot1ID, kHuge}, {kFloKnot1ID + 1, -kHuge}, {kFloKnot2ID, -kHuge}}}});
}

}  // namespace
