// "KRV Threshold" through the test host: its table, the ramps of the threshold record, the
// alpha measures and their opacity decision, and the apply mode laid over the source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/color/threshold/ThresholdFilter.h"
#include "shell/registry/AERegistry.h"

using namespace ThresholdFilterNS;

namespace {

using namespace colortest;
using filtertest::HostedFilter;

// The tests host the filter, render a small synthetic picture and compare each pixel with a value
// worked out here. RenderWith builds a fresh host per call, applies the caller's settings and
// returns the pixels packed kW to a row. The tests then call PictureAt again for the source value
// and Ramp for the expected one, so PictureAt must stay a pure function of x and y. Row 0 serves
// the tests that need opaque greys, and rows 1 to 3 those that need channels and alpha to differ.
class ThresholdFilterHost : public filtertest::FilterHostTest {};

constexpr double kWhite = double(kBuildWhiteLevel);

TEST_F(ThresholdFilterHost, TableWithTheOldestHeaderIdentifierAndTwoRowsNamedThreshold) {
  ASSERT_EQ(sParamArray().size(), 84u);
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // This instance is built straight from the registry, beside the one behind the dispatcher, and
  // the test owns it. It is dropped before the host is finished.
  std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(kFilterID, false));
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->GetFilterName(), "KRV Threshold");
  EXPECT_EQ(f->GetFilterNameStringID(), 178);
  EXPECT_EQ(f->GetOutFlags2(), 0x1000);
  EXPECT_FALSE(f->ConvertsKRVSmallNumberParams());
  EXPECT_EQ(AERegistry::BuildCallbacks(kFilterID), nullptr);
  const AEParamInfo* rows = f->GetAEParamInfoArray();
  EXPECT_EQ(rows[1].mParamID, 1);
  EXPECT_STREQ(rows[1].mName, "KRV Threshold");
  const struct {
    uint32_t id;
    const char* name;
    // For the popups the number equals the count of entries: 9 for the measure matches the nine
    // names checked in row 12.
    int64_t flags, number;
  } own[] = {{0x84002E, "Show Overlay Controls", 0x02, 0}, {kThresholdID, "Threshold", 0x20, 2},
             {kSoftnessID, "Softness", 0x20, 1},            {kClampSoftnessID, "Clamp Softness", 0x20, 0},
             {kMeasureID, "Threshold", 0x20, 9},             {kInvertID, "Invert", 0x20, 0},
             {kApplyModeID, "Apply Mode", 0x20, 27},         {kApplyMixID, "Apply Mix", 0x20, 1},
             {0x74, "Mix with Original", 0x20, 1}};
  // The filter's own rows start at 8, so own[4], the measure popup, is row 12 and own[8] is row
  // 16. Adding or removing a row shifts every index checked below as well.
  for (size_t i = 0; i < std::size(own); ++i) {
    const AEParamInfo& row = rows[8 + i];
    EXPECT_EQ(row.mParamID, own[i].id) << i;
    EXPECT_STREQ(row.mName, own[i].name) << i;
    EXPECT_EQ(row.mFlags, own[i].flags) << i;
    EXPECT_EQ(row.mNumber, own[i].number) << i;
  }
  EXPECT_STREQ(rows[12].mText, "Luminance|Lightness|Saturation|R|G|B|RGB Channels|Alpha|Alpha Channel");
  EXPECT_EQ(rows[17].mParamID, 0x400828);
  EXPECT_EQ(rows[54].mParamID, 0x610021);
  EXPECT_EQ(rows[83].mParamID, 0x61001C);
  // The list carries no count, so its closing -1 is compared too: a control added at the end fails
  // here.
  const int ez[] = {0x7C0001, 0x7C0006, 0x7C0008, 0x7C0009, 0x74, -1};
  for (size_t i = 0; i < std::size(ez); ++i) EXPECT_EQ(f->GetEZModeControls()[i], ez[i]);
  f.reset();
  hosted.Finish();
}

constexpr int kW = 64, kH = 4;

// Row 0: greys from black to white, mid-grey at column 31; rows 1 to 3: colours and alphas
// that vary apart.
Pix PictureAt(int x, int y) {
  // Dividing by 62 puts exactly 0.5 at column 31, which the hard threshold test needs. Column 63
  // would give 63/62, so it is held at 1 and is white like column 62.
  const double u = std::min(double(x) / (kW - 2), 1.0);
  if (y == 0) return Pix{{Channel(kWhite), Channel(u * kWhite), Channel(u * kWhite), Channel(u * kWhite)}};
  return Pix{{Channel(kWhite * (1 - u)), Channel(u * kWhite), Channel(kWhite * std::fmod(u + 0.3 * y, 1.0)),
              Channel(kWhite * (1 - u) * 0.8)}};
}

std::vector<Pix> RenderWith(const std::function<void(HostedFilter&)>& set) {
  HostedFilter hosted(kFilterID);
  hosted.BindSource(LayerOf(MakePicture(kW, kH, PictureAt)));
  // EXPECT is used because ASSERT returns without a value, which does not compile in a function
  // that returns pixels.
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  set(hosted);
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.Render(out), 0);
  // The pixels are copied out before the world is released, so the result outlives both the world
  // and the host.
  std::vector<Pix> pixels = PixelsOf(out);
  out.Release();
  hosted.Finish();
  return pixels;
}

// The ramp of a threshold t and a softness s, written out (clamping as the record asks).
double Ramp(double v, double t, double s, bool clamp) {
  double low = t - s / 2, high = t + s / 2;
  // A ramp that would leave 0..1 is narrowed on both sides and stays centred on t: t = 0.98 with s
  // = 0.1 would reach 1.03, so it becomes 0.96 to 1.
  if (clamp && high > 1) low = 2 * t - 1, high = 1;
  else if (clamp && low < 0) low = 0, high = 2 * t;
  // A ramp without width must not reach the division below. t = 0 clamps to 0..0 and gives 1 even
  // for black; t = 1 clamps to 1..1 and gives 0 even for white, because a value equal to low
  // counts as below.
  if (high - low < 0.0001) return high < 0.0001 ? 1.0 : (v <= low ? std::min(v, 0.0) : std::max(v, 1.0));
  // Values within 0..1 end at 0 or 1 here. A float value below 0 or above 1 keeps its excess,
  // which is why callers clamp the result where they need 0..1.
  if (v <= low) return std::min(v, 0.0);
  if (v >= high) return std::max(v, 1.0);
  return (v - low) / (high - low);
}

// One level of rounding for integer builds; float builds are held to a small absolute error.
double Tolerance() { return BuildTraits::kIsInteger ? 1.0 : 1e-5; }

TEST_F(ThresholdFilterHost, RampsOfTheRecord) {
  // In turn: a ramp from 0.45 to 0.55, a hard step at 0.3, the two ends where clamping leaves no
  // width (all white, then all black), and a ramp from 0.05 to 0.35.
  const struct {
    double threshold, softness;
    bool clamp;
  } cases[] = {{50, 10, true}, {30, 0, true}, {0, 10, true}, {100, 10, true}, {20, 30, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << ", softness " << c.softness);
    const std::vector<Pix> out = RenderWith([&](HostedFilter& h) {
      h.SetSlider(kThresholdID, c.threshold);
      h.SetSlider(kSoftnessID, c.softness);
      h.SetCheckbox(kClampSoftnessID, c.clamp);
    });
    for (int x = 0; x < kW; ++x) {
      const Pix src = PictureAt(x, 0);
      // The luminance of a grey is the grey (77 + 150 + 29 = 256).
      const double want = kWhite * std::clamp(Ramp(double(src.red) / kWhite, c.threshold / 100, c.softness / 100, c.clamp),
                                              BuildTraits::kIsInteger ? 0.0 : -1e9, BuildTraits::kIsInteger ? 1.0 : 1e9);
      ASSERT_NEAR(double(out[size_t(x)].red), want, Tolerance()) << x;
      ASSERT_EQ(out[size_t(x)].green, out[size_t(x)].red);
      ASSERT_EQ(out[size_t(x)].alpha, src.alpha);
    }
  }
}

TEST_F(ThresholdFilterHost, EdgesOfTheThreshold) {
  // Threshold 0 with clamping: every pixel white, value 0 too; softness 0: the threshold's own
  // value maps to 0.
  const std::vector<Pix> zero = RenderWith([](HostedFilter& h) { h.SetSlider(kThresholdID, 0); });
  for (int x = 0; x < kW; ++x) ASSERT_EQ(zero[size_t(x)].red, Channel(kWhite)) << x;
  // The threshold stays at its default of 50: column 31 is not above 0.5 and gives black, while
  // column 32 is about 0.516 and gives white.
  const std::vector<Pix> hard = RenderWith([&](HostedFilter& h) { h.SetSlider(kSoftnessID, 0); });
  EXPECT_EQ(hard[31].red, 0);  // mid-grey
  EXPECT_EQ(hard[32].red, Channel(kWhite));
}

TEST_F(ThresholdFilterHost, AlphaMeasuresWriteAlphaAndKeepNoOpacity) {
  const std::vector<Pix> white = RenderWith([](HostedFilter& h) { h.SetPopup(kMeasureID, kThresholdAlphaWhite); });
  const std::vector<Pix> kept = RenderWith([](HostedFilter& h) { h.SetPopup(kMeasureID, kThresholdAlphaKeepColour); });
  // Row 0 is skipped because its alpha is constant.
  for (int y = 1; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const size_t i = size_t(y * kW + x);
      const Pix src = PictureAt(x, y);
      // No slider is set, so 0.5, 0.1 and clamping are the filter's defaults.
      const double want = kWhite * std::clamp(Ramp(double(src.alpha) / kWhite, 0.5, 0.1, true), 0.0, 1.0);
      ASSERT_NEAR(double(white[i].alpha), want, Tolerance()) << x;
      ASSERT_EQ(white[i].red, Channel(kWhite));
      ASSERT_EQ(white[i].blue, Channel(kWhite));
      ASSERT_EQ(kept[i].alpha, white[i].alpha);
      ASSERT_EQ(kept[i].red, src.red);
      ASSERT_EQ(kept[i].blue, src.blue);
    }
  }
  // Popup values count from 0, so 7 and 8 are the two alpha entries at the end of the list. Those
  // change alpha, so opacity can be promised only for the measures below 7.
  for (int measure = 0; measure <= 8; ++measure) {
    HostedFilter hosted(kFilterID);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetPopup(kMeasureID, measure);
    filtertest::InCall(hosted, [&](FilterShell& f) {
      EXPECT_EQ(static_cast<ThresholdFilter&>(f).WouldPreserveOpacity(), measure < 7) << measure;
    });
    hosted.Finish();
  }
}

TEST_F(ThresholdFilterHost, RGBChannelsShareOneThreshold) {
  const std::vector<Pix> out = RenderWith([](HostedFilter& h) {
    h.SetPopup(kMeasureID, kThresholdEachChannel);
    h.SetSlider(kThresholdID, 40);
    h.SetCheckbox(kInvertID, true);
  });
  for (int y = 1; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Pix src = PictureAt(x, y), got = out[size_t(y * kW + x)];
      // The inversion comes after the ramp: with 0.35 to 0.45, a channel of 0.425 gives 0.75 and
      // is written as 0.25, and one of 0.2 becomes white.
      auto want = [](Channel v) { return kWhite * (1 - std::clamp(Ramp(double(v) / kWhite, 0.4, 0.1, true), 0.0, 1.0)); };
      ASSERT_NEAR(double(got.red), want(src.red), Tolerance()) << x;
      ASSERT_NEAR(double(got.green), want(src.green), Tolerance()) << x;
      ASSERT_NEAR(double(got.blue), want(src.blue), Tolerance()) << x;
    }
  }
}

TEST_F(ThresholdFilterHost, ApplyModeLaysTheThresholdOverTheSource) {
  auto set = [](int mode, double mix) {
    // Captured by value, since the returned lambda runs after mode and mix have gone out of scope.
    return [=](HostedFilter& h) {
      h.SetPopup(kMeasureID, kThresholdEachChannel);
      h.SetPopup(kApplyModeID, mode);
      h.SetSlider(kApplyMixID, mix);
    };
  };
  const std::vector<Pix> plain = RenderWith(set(0, 100));
  // "Normal" ignores "Apply Mix".
  const std::vector<Pix> normal = RenderWith(set(0, 30));
  for (size_t i = 0; i < plain.size(); ++i) ASSERT_TRUE(Same(plain[i], normal[i])) << i;
  // "Multiply" in full over the opaque grey row: the source times the thresholded values.
  const std::vector<Pix> multiplied = RenderWith(set(3, 100));
  for (int x = 0; x < kW; ++x) {
    const Pix src = PictureAt(x, 0), top = plain[size_t(x)], got = multiplied[size_t(x)];
    // The top layer is itself a rounded render and the product is rounded again, so integer builds
    // are allowed two levels.
    const double tolerance = BuildTraits::kIsInteger ? 2.0 : 1e-5;
    ASSERT_NEAR(double(got.red), double(src.red) * double(top.red) / kWhite, tolerance) << x;
    ASSERT_NEAR(double(got.blue), double(src.blue) * double(top.blue) / kWhite, tolerance) << x;
    ASSERT_EQ(got.alpha, src.alpha);
  }
}

}  // namespace
