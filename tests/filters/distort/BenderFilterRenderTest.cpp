// "KRV Bender" rendered through the host: its bend against the mapping with the pixel
// chooser's weights as the render left them (a weight scales t, 0 keeps the source), sixteen
// workers giving the image of one, the Beat Reactor's warning for a file it cannot load
// (drawn before the chooser is asked), and bad input rendering defined pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "BenderReference.h"
#include "DistortReference.h"
#include "ChooserWeightCapture.h"
#include "DistortHostRender.h"
#include "DistortReactorCheck.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/bender/BenderFilter.h"

namespace {

using namespace BenderFilterNS;
using distorttest::Rendered;
using distorttest::RenderFilter;
using distorttest::Setter;

// The value is never read. The call makes this test use the filter's own parameter array, not just
// the constants in its header.
[[maybe_unused]] const size_t kLinked = sParamArray().size();

constexpr int kW = 64, kH = 48;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The quality is set before `more` runs, so a nested setter sees it and may still override it.
// `more` is captured by copy, which lets the returned setter outlive the call, and an empty one is
// skipped.
Setter At(PF_Quality quality, Setter more = nullptr) {
  return [=](filtertest::HostedFilter& h) {
    h.effect.Settings().mQuality = quality;
    if (more) more(h);
  };
}

// A style the popup may not list, as a damaged project stores it.
void SetRawStyle(filtertest::HostedFilter& h, int item) {
  // The stored popup value counts from 1, so style 9 is written as 10. Copying the whole record
  // and writing it back changes the value alone and keeps its other fields.
  PF_ParamDef record = h.effect.Params().ValueAt(h.IndexOf(kBendStyleID), 0);
  record.u.pd.value = item + 1;
  h.effect.Params().SetRecord(h.IndexOf(kBendStyleID), record);
}

// `more` runs last, so it can change the bend or the style set here.
Setter Bend(double bend, int style = 0, Setter more = nullptr) {
  return [=](filtertest::HostedFilter& h) {
    h.SetSlider(kBendID, bend);
    SetRawStyle(h, style);
    if (more) more(h);
  };
}

bool SamePixel(const Pix& a, const Pix& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

class BenderRender : public filtertest::FilterHostTest {};

// At normal quality each pixel is the source pixel the mapping names, with t scaled by the
// weight the chooser's rectangle (blurred at its edges) gave it.
TEST_F(BenderRender, TheBendFollowsTheMappingWithTheChoosersWeights) {
  // The capture has to be in place before the render whose weights are read back below.
  distorttest::CaptureChooserWeights<kW, kH>();
  constexpr int kViewOn = 1, kRectangle = 1;
  // The filter's own output with nothing set but the quality serves as the source. Expected and
  // actual pixels have then been through the same host path and can be compared exactly.
  const Rendered source = RenderFilter(kFilterID, distorttest::Picture(kW, kH), At(PF_Quality_LO));
  ASSERT_EQ(source.err, 0);
  // These styles cover the different ranges of the mapping: 0 moves pixels from t = 0 on, 1 and 6
  // only between the points, 3 and 9 everywhere past A.
  for (int style : {0, 1, 3, 6, 9})
    for (bool chooser : {false, true}) {
      SCOPED_TRACE(testing::Message() << "style " << style << (chooser ? ", chooser" : ""));
      const Rendered r = RenderFilter(kFilterID, distorttest::Picture(kW, kH),
                                      At(PF_Quality_LO, Bend(100, style, [&](filtertest::HostedFilter& h) {
                                           if (!chooser) return;
                                           h.SetPopup(pixelchooser::kViewModeID, kViewOn);
                                           h.SetPopup(pixelchooser::kShapeID, kRectangle);
                                         })));
      ASSERT_EQ(r.err, 0);
      const std::vector<float> weights = chooser ? distorttest::CapturedWeights() : std::vector<float>();
      if (chooser) {
        // The lookup below indexes y * kW + x without a check, so a wrong count has to stop the
        // test here.
        ASSERT_EQ(weights.size(), r.pixels.size());
        long partial = 0;
        for (float w : weights) partial += w > 0.0f && w < 1.0f;
        EXPECT_GT(partial, 0) << "the blurred edge weighs between nothing and all";
      }
      // Without the chooser `weights` is empty and this must not be called, which is why the
      // mapping then gets a null function.
      const auto weight = [&](long x, long y) { return double(weights[size_t(y * kW + x)]); };
      long wrong = 0, compared = 0;
      for (long y = 0; y < kH; ++y)
        for (long x = 0; x < kW; ++x) {
          // With A at row 36 and B at row 12, d is 24 and bend 100 gives an amplitude of 0.5 x 24
          // = 12. For style 0, row 24 has t = 0.5 and moves 0.25 x 12 = 3 pixels, so column 40
          // samples 37.5 and takes column 37.
          const distorttest::Mapped m =
              distorttest::BenderMap({.bend = 100, .style = style}, kW, kH, {}, false, x, y,
                                     chooser ? std::function<double(long, long)>(weight) : nullptr);
          // The mapping works in double and the filter in float, so close to a pixel edge or an
          // end of the line the two may rightly choose different pixels.
          if (m.undecided || (m.kind == distorttest::Mapped::kSample && distorttest::NearPixelEdge(m.x, m.y))) continue;
          // A sample that falls outside the layer leaves this transparent pixel as the expected
          // one.
          Pix want = Pix::Transparent;
          if (m.kind == distorttest::Mapped::kCopy) want = source.pixels[size_t(y * kW + x)];
          else if (m.x >= 0 && m.y >= 0 && m.x < kW && m.y < kH) want = source.pixels[size_t(long(m.y) * kW + long(m.x))];
          ++compared;
          // `wrong` goes up on mismatches only. The first three are reported by position, and the
          // rest just count towards the check after the loops.
          if (!SamePixel(r.pixels[size_t(y * kW + x)], want) && wrong++ < 3) ADD_FAILURE() << "(" << x << ", " << y << ")";
        }
      EXPECT_EQ(wrong, 0);
      // Skipped pixels must not let the test pass by comparing next to nothing, so over 1536 of
      // the 3072 have to be decided.
      EXPECT_GT(compared, kW * kH / 2);
    }
}

TEST_F(BenderRender, SixteenWorkersGiveTheImageOfOne) {
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
    for (int style : {0, 6, 9}) {
      SCOPED_TRACE(testing::Message() << "style " << style << " quality " << quality);
      // Neither 131 nor 97 is a multiple of 16, so sixteen workers cannot get equal shares of rows
      // or columns. The lambda renders afresh on each call.
      distorttest::ExpectSameOnOneAndSixteenWorkers(
          [&] { return RenderFilter(kFilterID, distorttest::Picture(131, 97), At(quality, Bend(-140, style))); });
    }
}

TEST_F(BenderRender, AnAudioFileThatCannotBeUsedLeavesItsWarningAsTheFrame) {
  distorttest::ExpectMissingSoundLeavesItsWarningFirst(kFilterID, kW, kH,
                                                       [](filtertest::HostedFilter& h) { h.SetSlider(kBendID, 100); });
}

// Coordinates are layer pixels here, while BenderSettings takes fractions of the layer: (w, h) is
// the corner that the mapping calls (1, 1).
Setter Points(double ax, double ay, double bx, double by) {
  return [=](filtertest::HostedFilter& h) {
    h.effect.Params().SetPoint(h.IndexOf(kPointAID), ax, ay);
    h.effect.Params().SetPoint(h.IndexOf(kPointBID), bx, by);
  };
}

TEST_F(BenderRender, ExtremeAndDamagedValuesRenderDefinedPixels) {
  constexpr int w = 41, h = 29;
  struct Case {
    std::string name;
    Setter set;
  };
  std::vector<Case> cases;
  // Bend 250 is a factor of 1.25. Relative to the points it multiplies their distance, and with
  // the absolute value half the layer's diagonal, about 25.1 pixels here, for an amplitude near
  // 31.4.
  for (double bend : {-250.0, 250.0})
    for (bool absolute : {false, true})
      cases.push_back({"bend " + std::to_string(bend) + (absolute ? " absolute" : ""),
                       Bend(bend, 9, [=](filtertest::HostedFilter& hf) { hf.SetCheckbox(kAbsoluteValueID, absolute); })});
  cases.push_back({"points at the corners", Bend(250, 0, Points(0, 0, w, h))});
  cases.push_back({"points at the other corners", Bend(-250, 6, Points(w, 0, 0, h))});
  cases.push_back({"points far outside", Bend(250, 7, Points(-30000, 30000, 30000, -30000))});
  cases.push_back({"points far apart on a line", Bend(-250, 3, Points(1e6, 10, -1e6, 10))});
  // The distance between the points is zero here, and the projection onto the line divides by it.
  cases.push_back({"points together", Bend(250, 8, Points(10, 10, 10, 10))});
  cases.push_back({"NaN bend", Bend(kNaN, 0)});
  // Items 0 to 12 are tried one by one, the ten styles and three past the list, then every 27th
  // from 39 up to 255.
  for (int item = 0; item < 256; item += item < 12 ? 1 : 27)
    cases.push_back({"style " + std::to_string(item), Bend(120, item)});
  cases.push_back({"style 255", Bend(120, 255)});
  for (const Case& c : cases)
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
      SCOPED_TRACE(testing::Message() << c.name << " quality " << quality);
      distorttest::ExpectDefinedPixels(RenderFilter(kFilterID, distorttest::Picture(w, h), At(quality, c.set)));
    }
}

TEST_F(BenderRender, OnePixelAndEmptyLayersRender) {
  // At one row high the default points still lie half a pixel apart, so the bend stays active. At
  // 0 x 0 they coincide and there is no pixel to write.
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
    for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{9, 1}, std::pair{0, 0}}) {
      SCOPED_TRACE(testing::Message() << w << "x" << h << " quality " << quality);
      distorttest::ExpectDefinedPixels(RenderFilter(kFilterID, distorttest::Picture(w, h), At(quality, Bend(200, 9))));
    }
}

}  // namespace
