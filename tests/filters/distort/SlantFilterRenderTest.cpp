// "KRV Slant" and "KRV Slant Matte" rendered through the host: at their defaults the source
// comes back exactly, or its alpha filled with the default grey; where the pixel chooser's
// weight is 0 the source pixel (or its alpha) stays; sixteen workers give the image of one;
// damaged and extreme values, and images of one pixel or none, render defined pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ChooserWeightCapture.h"
#include "DistortHostRender.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/slant/SlantFilter.h"
#include "filters/distort/slant/SlantMatteFilter.h"
#include "image/BuildPixel.h"

namespace {

// Renders small layers through the hosted filter and compares the returned pixels with values
// worked out from the same Bit() pattern that fed the host. BitLayer supplies the layer, while
// SourcePixel and DefaultMatte give the pattern in the build's own channel type, so the
// comparisons can be exact. Settings travel as Setter functions: Sliders or a lambda makes one, At
// puts the quality in front of it, and RenderFilter takes the result together with a layer. The
// worker, damaged-value and tiny-layer tests use Picture layers and shared checks instead of exact
// values. The sum below is not read; it makes this test refer to the code of both filters.
[[maybe_unused]] const size_t kLinked = SlantFilterNS::sParamArray().size() + SlantMatteFilterNS::sParamArray().size();

constexpr uint32_t kSlant = 233, kMatte = 234;
constexpr uint32_t kSlantID = 0x8E0029, kFloorID = 0x8E002A, kHeightID = 0x8E002C, kUndistortID = 0x7A0008;
constexpr int kW = 64, kH = 48;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using distorttest::Rendered;
using distorttest::RenderFilter;
using distorttest::Same;
using distorttest::Setter;

// Channels of 0 or 1 only, so every depth holds the source exactly; alpha varies too, so the
// matte has a silhouette to show.
bool Bit(int x, int y, int channel) { return ((x * (channel + 1) + 3 * y + channel) % (channel + 3)) == 0; }

testhost::LayerSource BitLayer(int width, int height) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    // Alpha is the inverse of its bit, so every column with x divisible by 3 is transparent. Pixel
    // (1, 0) has only the bit of channel 2 set, which makes it opaque green.
    return PF_PixelFloat{Bit(x, y, 0) ? 0.0f : 1.0f, float(Bit(x, y, 1)), float(Bit(x, y, 2)), float(Bit(x, y, 3))};
  };
  return layer;
}

// The layer's pixel (x, y) in the build's units, straight colour.
Pix SourcePixel(int x, int y) {
  // Must follow BitLayer channel by channel, the inverted alpha included, or the exact comparisons
  // fail.
  const auto level = [](bool on) { return static_cast<decltype(Pix::alpha)>(on ? kBuildWhiteLevel : 0); };
  Pix p;
  p.alpha = level(!Bit(x, y, 0));
  p.red = level(Bit(x, y, 1));
  p.green = level(Bit(x, y, 2));
  p.blue = level(Bit(x, y, 3));
  return p;
}

// The default "Matte Color" grey 64 in the build's units (16 bits: 64 x 257 / 2).
Pix DefaultMatte(const Pix& source) {
  // The integer branch gives 64 at 8 bits and 16448 / 2 = 8224 at 16. In float, 64 is a power of
  // two, so the product adds no rounding to that of 1 / 255.
  const auto grey = static_cast<decltype(Pix::alpha)>(BuildTraits::kIsInteger ? (kBuildWhiteLevel == 255 ? 64 : 8224)
                                                                               : 64.0f * (1.0f / 255.0f));
  Pix p;
  p.alpha = source.alpha;
  p.red = p.green = p.blue = grey;
  return p;
}

bool SamePixel(const Pix& a, const Pix& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The same, but a transparent pixel's colour counts for nothing: the best-quality resampler
// averages premultiplied colour, which a transparent pixel has none of.
bool SameShownPixel(const Pix& a, const Pix& b) { return a.alpha == 0 ? b.alpha == 0 : SamePixel(a, b); }

// Alpha, red, green, blue, widened to double so that 8-bit channels print as numbers and not as
// characters.
std::string Show(const Pix& p) {
  return testing::PrintToString(std::vector<double>{double(p.alpha), double(p.red), double(p.green), double(p.blue)});
}

// The quality is set first, so `more` has the last word. Both are captured by value because the
// setter runs after At has returned.
Setter At(PF_Quality quality, Setter more = nullptr) {
  return [=](filtertest::HostedFilter& h) {
    h.effect.Settings().mQuality = quality;
    if (more) more(h);
  };
}

class SlantRender : public filtertest::FilterHostTest {};

TEST_F(SlantRender, AtTheDefaultsTheSourceReturnsOrItsAlphaFilledWithGrey) {
  for (uint32_t id : {kSlant, kMatte}) {
    SCOPED_TRACE(id);
    // Low quality, because SamePixel below also compares the colour of the transparent columns,
    // which best quality does not keep.
    const Rendered r = RenderFilter(id, BitLayer(kW, kH), At(PF_Quality_LO));
    ASSERT_EQ(r.err, 0);
    // Stops the test here on a wrong size, since the loop indexes the pixels by y * kW + x.
    ASSERT_EQ(r.pixels.size(), size_t(kW * kH));
    long wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Pix want = id == kSlant ? SourcePixel(x, y) : DefaultMatte(SourcePixel(x, y));
        const Pix& got = r.pixels[size_t(y * kW + x)];
        // Counts every mismatch but prints the first three, so a wholly wrong image does not flood
        // the log.
        if (!SamePixel(got, want) && wrong++ < 3)
          ADD_FAILURE() << "(" << x << ", " << y << ") " << Show(got) << " want " << Show(want);
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(SlantRender, WhereTheChoosersWeightIsNothingTheSourcePixelOrItsAlphaStays) {
  // Has to come before the renders whose weights are read back below.
  distorttest::CaptureChooserWeights<kW, kH>();
  constexpr int kViewOn = 1, kRectangle = 1;
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
    for (uint32_t id : {kSlant, kMatte}) {
      SCOPED_TRACE(testing::Message() << id << " quality " << quality);
      const Rendered r = RenderFilter(id, BitLayer(kW, kH), At(quality, [](filtertest::HostedFilter& h) {
                                        h.SetSlider(kSlantID, 1);
                                        h.SetSlider(kHeightID, 0.7);
                                        h.SetPopup(pixelchooser::kViewModeID, kViewOn);
                                        h.SetPopup(pixelchooser::kShapeID, kRectangle);
                                      }));
      ASSERT_EQ(r.err, 0);
      // Weights and pixels share one index, so the captured list must hold exactly one render's
      // worth.
      ASSERT_EQ(distorttest::CapturedWeights().size(), r.pixels.size());
      long untouched = 0, slanted = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const size_t i = size_t(y * kW + x);
          // For the matte, a weight of 0 still means the source's alpha in grey, not the source's
          // own colours.
          const Pix source = id == kSlant ? SourcePixel(x, y) : DefaultMatte(SourcePixel(x, y));
          if (distorttest::CapturedWeights()[i] == 0.0f) {
            ++untouched;
            EXPECT_TRUE(SameShownPixel(r.pixels[i], source)) << "(" << x << ", " << y << ") " << Show(r.pixels[i]);
          } else {
            // Counted rather than asserted per pixel: a moved pixel may happen to land on one that
            // looks the same.
            slanted += !SameShownPixel(r.pixels[i], source);
          }
        }
      // These two floors, 307 and 153 of 3072 pixels, keep the test from passing on a weight map
      // that is all 0 or has no 0 in it.
      EXPECT_GT(untouched, kW * kH / 10) << "the rectangle leaves part of the layer out";
      EXPECT_GT(slanted, kW * kH / 20) << "inside it the layer leans";
    }
}

// ---- workers and bad input ----

Setter Sliders(std::vector<std::pair<uint32_t, double>> values) {
  // The list is copied into the setter, which applies it in the order given each time it is
  // called.
  return [values](filtertest::HostedFilter& h) {
    for (const auto& [id, value] : values) h.SetSlider(id, value);
  };
}

TEST_F(SlantRender, SixteenWorkersGiveTheImageOfOne) {
  const Setter leaning = Sliders({{kSlantID, 0.3}, {kHeightID, 0.8}, {kUndistortID, 20}});
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
    for (uint32_t id : {kSlant, kMatte}) {
      SCOPED_TRACE(testing::Message() << id << " quality " << quality);
      // 97 rows leave a remainder of one when shared among sixteen. The render is passed as a
      // function so that it can be repeated for each worker count.
      distorttest::ExpectSameOnOneAndSixteenWorkers(
          [&] { return RenderFilter(id, distorttest::Picture(131, 97), At(quality, leaning)); });
    }
}

TEST_F(SlantRender, ExtremeAndDamagedValuesRenderDefinedPixels) {
  struct Case {
    std::string name;
    Setter set;
  };
  std::vector<Case> cases;
  // Both ends of Height's valid range, then values close to 0 on either side, where 1 / height
  // reaches 10000.
  for (double height : {-10.0, 10.0, 0.0001, -0.0001})
    cases.push_back({"height " + std::to_string(height), Sliders({{kHeightID, height}, {kSlantID, 2}})});
  // The steepest lean: on the 41 x 29 layer, 41 x 100 / (29 x 0.0001) is about 1.4 million columns
  // per row.
  for (double slant : {-100.0, 100.0})
    cases.push_back({"slant " + std::to_string(slant), Sliders({{kSlantID, slant}, {kHeightID, 0.0001}})});
  // The first two are the ends of Slant's valid range and lie beyond the matte's 1000. 199.9 %
  // carries a point past the pixel's own place, almost as far to the other side.
  for (double undistort : {-10000.0, 10000.0, 199.9})
    cases.push_back({"undistort " + std::to_string(undistort), Sliders({{kSlantID, 0.5}, {kUndistortID, undistort}})});
  // One NaN at a time with the other controls at their defaults, so that a failure names the
  // control.
  for (uint32_t id : {kSlantID, kHeightID, kUndistortID})
    cases.push_back({"NaN " + std::to_string(id), Sliders({{id, kNaN}})});
  cases.push_back({"all NaN", Sliders({{kSlantID, kNaN}, {kHeightID, kNaN}, {kUndistortID, kNaN}})});
  // A floor far off the layer puts all rows on one side of it, so each moves a long way: sideways
  // here, and vertically in the next case, where Slant keeps its default 0.
  cases.push_back({"floor far above", [](filtertest::HostedFilter& h) {
                     h.effect.Params().SetPoint(h.IndexOf(kFloorID), 20, -3000);
                     h.SetSlider(kSlantID, 1);
                   }});
  cases.push_back({"floor far below", [](filtertest::HostedFilter& h) {
                     h.effect.Params().SetPoint(h.IndexOf(kFloorID), 20, 3000);
                     h.SetSlider(kHeightID, -0.2);
                   }});
  for (uint32_t id : {kSlant, kMatte})
    for (const Case& c : cases)
      for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
        SCOPED_TRACE(testing::Message() << id << " " << c.name << " quality " << quality);
        distorttest::ExpectDefinedPixels(RenderFilter(id, distorttest::Picture(41, 29), At(quality, c.set)));
      }
}

TEST_F(SlantRender, OnePixelAndEmptyLayersRender) {
  const Setter leaning = Sliders({{kSlantID, 0.4}, {kHeightID, 0.5}});
  for (uint32_t id : {kSlant, kMatte})
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
      for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{9, 1}, std::pair{0, 0}}) {
        SCOPED_TRACE(testing::Message() << id << " " << w << "x" << h << " quality " << quality);
        distorttest::ExpectDefinedPixels(RenderFilter(id, distorttest::Picture(w, h), At(quality, leaning)));
      }
}

}  // namespace
