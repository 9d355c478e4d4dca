// "KRV Split" rendered through the host: the tear against the mapping with the pixel
// chooser's weights as the render left them, sixteen workers giving the image of one, the
// Beat Reactor's warning for a file it cannot load (drawn before the chooser is asked), and
// extreme or damaged values and images of one pixel or none rendering defined pixels.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ChooserWeightCapture.h"
#include "DistortHostRender.h"
#include "DistortReactorCheck.h"
#include "DistortReference.h"
#include "SplitReference.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/split/SplitFilter.h"

namespace {

using namespace SplitFilterNS;
using distorttest::Rendered;
using distorttest::RenderFilter;
using distorttest::Setter;

// Renders "KRV Split" through the host with small setter functions that adjust a hosted filter
// before its frame is drawn. Split sets the quality and the split amount and can chain another
// setter, such as the one Points returns. One test compares the frames pixel by pixel with the
// mapping, feeding it the chooser weights captured from the same render. The others pass setters
// or whole renders to shared checks for worker counts, the sound warning and defined pixels.
[[maybe_unused]] const size_t kLinked = sParamArray().size();

constexpr int kW = 64, kH = 48;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Setter Split(PF_Quality quality, double split, Setter more = nullptr) {
  // Captures by copy, because the returned setter runs after the arguments of this call are gone.
  // The extra setter runs last, so it can override the quality and split set here, and an empty
  // one is skipped.
  return [=](filtertest::HostedFilter& h) {
    h.effect.Settings().mQuality = quality;
    h.SetSlider(kSplitID, split);
    if (more) more(h);
  };
}

// The points in layer pixels.
Setter Points(double ax, double ay, double bx, double by) {
  return [=](filtertest::HostedFilter& h) {
    // Points are addressed by host index, so the identifier is translated on the filter that is
    // being set up.
    h.effect.Params().SetPoint(h.IndexOf(kPointAID), ax, ay);
    h.effect.Params().SetPoint(h.IndexOf(kPointBID), bx, by);
  };
}

bool SamePixel(const Pix& a, const Pix& b) {
  // Exact equality on all four channels with no tolerance, which suits normal quality, where a
  // pixel is picked and not averaged.
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

class SplitRender : public filtertest::FilterHostTest {};

// At normal quality each pixel is the source pixel the mapping names (or the source's colour
// clear in the gap), the undistort fraction raised by the weight the chooser's rectangle gave.
TEST_F(SplitRender, TheTearFollowsTheMappingWithTheChoosersWeights) {
  // Must come before the renders, since the weights are picked up while a frame is being drawn.
  distorttest::CaptureChooserWeights<kW, kH>();
  constexpr int kViewOn = 1, kRectangle = 1;
  // The expected pixels come from a frame rendered with split 0, not from the picture itself, so
  // they have been through the same host and output path as the frames they are compared with.
  const Rendered source = RenderFilter(kFilterID, distorttest::Picture(kW, kH), Split(PF_Quality_LO, 0));
  ASSERT_EQ(source.err, 0);
  for (double split : {60.0, 200.0})
    for (bool chooser : {false, true}) {
      SCOPED_TRACE(testing::Message() << "split " << split << (chooser ? ", chooser" : ""));
      const Rendered r = RenderFilter(kFilterID, distorttest::Picture(kW, kH),
                                      Split(PF_Quality_LO, split, [&](filtertest::HostedFilter& h) {
                                        h.SetSlider(distortfamily::kUndistortID, 10);
                                        // Without the chooser only the undistort value is set, and
                                        // the chooser's menus keep their defaults.
                                        if (!chooser) return;
                                        h.SetPopup(pixelchooser::kViewModeID, kViewOn);
                                        h.SetPopup(pixelchooser::kShapeID, kRectangle);
                                      }));
      ASSERT_EQ(r.err, 0);
      const std::vector<float> weights = chooser ? distorttest::CapturedWeights() : std::vector<float>();
      // The weights are indexed as y * kW + x, so a table of the wrong size has to stop the test
      // before the loop reads from it.
      if (chooser) ASSERT_EQ(weights.size(), r.pixels.size());
      const auto weight = [&](long x, long y) { return double(weights[size_t(y * kW + x)]); };
      const distorttest::SplitSettings s{.split = split, .undistort = 10};
      long wrong = 0, compared = 0, gaps = 0;
      for (long y = 0; y < kH; ++y)
        for (long x = 0; x < kW; ++x) {
          // Without the chooser the weight table is empty, so a null function is passed and the
          // lambda that would index the table is not handed over.
          const distorttest::SplitMapped sm = distorttest::SplitMap(
              s, kW, kH, x, y, false, chooser ? std::function<double(long, long)>(weight) : nullptr);
          const distorttest::Mapped& m = sm.m;
          // Skips pixels that could fairly go either way: those the mapping leaves undecided, and
          // inexact samples so close to a pixel edge that rounding may pick the neighbour.
          if (m.undecided || (m.kind == distorttest::Mapped::kSample && !m.exact && distorttest::NearPixelEdge(m.x, m.y)))
            continue;
          Pix want = Pix::Transparent;
          if (m.kind == distorttest::Mapped::kCopy) want = source.pixels[size_t(y * kW + x)];
          else if (m.x >= 0 && m.y >= 0 && m.x < kW && m.y < kH) want = source.pixels[size_t(long(m.y) * kW + long(m.x))];
          // The opening clears only alpha and keeps the colour chosen above.
          if (sm.gap) {
            want.alpha = 0;
            ++gaps;
          }
          ++compared;
          // The counter goes up for each mismatch, but only the first three are reported with
          // their position.
          if (!SamePixel(r.pixels[size_t(y * kW + x)], want) && wrong++ < 3) ADD_FAILURE() << "(" << x << ", " << y << ")";
        }
      EXPECT_EQ(wrong, 0);
      // These two limits keep the test from passing on nothing: the gap must really appear, and
      // more than 1536 of the 3072 pixels must have been compared.
      EXPECT_GT(gaps, 20);
      EXPECT_GT(compared, kW * kH / 2);
    }
}

TEST_F(SplitRender, SixteenWorkersGiveTheImageOfOne) {
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
    for (double split : {70.0, 200.0}) {
      SCOPED_TRACE(testing::Message() << "split " << split << " quality " << quality);
      distorttest::ExpectSameOnOneAndSixteenWorkers([&] {
        // Neither 131 nor 97 is a multiple of 16, so sixteen workers cannot get equal shares of
        // rows or columns.
        return RenderFilter(kFilterID, distorttest::Picture(131, 97), Split(quality, split, Points(20, 80, 110, 10)));
      });
    }
}

TEST_F(SplitRender, AnAudioFileThatCannotBeUsedLeavesItsWarningAsTheFrame) {
  distorttest::ExpectMissingSoundLeavesItsWarningFirst(kFilterID, kW, kH,
                                                       [](filtertest::HostedFilter& h) { h.SetSlider(kSplitID, 150); });
}

TEST_F(SplitRender, ExtremeAndDamagedValuesRenderDefinedPixels) {
  constexpr int w = 41, h = 29;
  struct Case {
    std::string name;
    Setter set;
  };
  std::vector<Case> all;
  // Five splits with six point layouts give 30 cases, and the five added after the loop make 35.
  // Each is rendered at both qualities, 70 frames in all.
  for (double split : {0.0, 50.0, 200.0, 250.0, -250.0}) {
    const std::string at = " at " + std::to_string(split);
    all.push_back({"defaults" + at, Split(PF_Quality_LO, split)});
    all.push_back({"points at the corners" + at, Split(PF_Quality_LO, split, Points(0, 0, w, h))});
    all.push_back({"points at the other corners" + at, Split(PF_Quality_LO, split, Points(w, 0, 0, h))});
    all.push_back({"points together" + at, Split(PF_Quality_LO, split, Points(10, 10, 10, 10))});
    all.push_back({"points far outside" + at, Split(PF_Quality_LO, split, Points(-30000, 30000, 30000, -30000))});
    // The distance here is 0.0001 pixel, tiny but not zero, unlike the case with the points
    // together, where the line has no length at all.
    all.push_back({"points a hair apart" + at, Split(PF_Quality_LO, split, Points(10, 10, 10.0001, 10))});
  }
  all.push_back({"NaN split", Split(PF_Quality_LO, kNaN)});
  all.push_back({"NaN undistort", Split(PF_Quality_LO, 200, [](filtertest::HostedFilter& hf) {
                   hf.SetSlider(distortfamily::kUndistortID, kNaN);
                 })});
  all.push_back({"undistort 10000", Split(PF_Quality_LO, 200, [](filtertest::HostedFilter& hf) {
                   hf.SetSlider(distortfamily::kUndistortID, 10000);
                 })});
  all.push_back({"undistort -10000", Split(PF_Quality_LO, 200, [](filtertest::HostedFilter& hf) {
                   hf.SetSlider(distortfamily::kUndistortID, -10000);
                 })});
  all.push_back({"NaN points", Split(PF_Quality_LO, 200, Points(kNaN, kNaN, 10, 10))});
  for (const Case& c : all)
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
      SCOPED_TRACE(testing::Message() << c.name << " quality " << quality);
      distorttest::ExpectDefinedPixels(RenderFilter(kFilterID, distorttest::Picture(w, h), [&](filtertest::HostedFilter& hf) {
        c.set(hf);
        // Has to follow c.set, because the stored setters choose low quality themselves and would
        // undo the value being tested.
        hf.effect.Settings().mQuality = quality;
      }));
    }
}

TEST_F(SplitRender, OnePixelAndEmptyLayersRender) {
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
    for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{9, 1}, std::pair{0, 0}}) {
      SCOPED_TRACE(testing::Message() << w << "x" << h << " quality " << quality);
      // The points sit at opposite corners of the layer, so at 0x0 they coincide as well as having
      // no pixels to draw.
      distorttest::ExpectDefinedPixels(
          RenderFilter(kFilterID, distorttest::Picture(w, h), Split(quality, 200, Points(0, 0, w, h))));
    }
}

}  // namespace
