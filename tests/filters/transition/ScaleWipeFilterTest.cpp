// "KRV Zived Uzad" through the test host: its table, descriptions, host storage and answers,
// the overlays, and its pixels against the stretch worked out directly (a bilinear sample of
// the layer ahead of the line, the layer itself behind it), worked values, the chooser's
// weight, the mix, stops and the worker count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HostedTransition.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/transition/scalewipes/ScaleWipeFilter.h"
#include "filters/transition/scalewipes/ScaleWipeIds.h"
#include "image/BuildPixel.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

using namespace ScaleWipeFilterNS;
using namespace scalewipe;

namespace {

using filtertest::HostedFilter;
using transitiontest::Rendered;
using transitiontest::Setting;
using ZivedUzad = transitiontest::ShadowedTransitionTest;

// The size is shared by Ramp's defaults, SamplePosition and the pixel loops, so they have to
// change together. Half the diagonal of 64 x 48 is exactly 40, which keeps the worked values
// short.
constexpr int kW = 64, kH = 48;
constexpr double kWhite = double(kBuildWhiteLevel);
constexpr uint32_t kMixID = 0x74, kShowOverlaysID = 0x84002E;
// One step of an integer build on the 0 to 1 scale. It is 0 in a floating-point build, so the
// tolerances shrink to their fixed part there.
const double kLevel = BuildTraits::kIsInteger ? 1.0 / kWhite : 0.0;

// Opaque; red steps with x and green with y, so a bilinear sample reads its position.
testhost::LayerSource Ramp(int w = kW, int h = kH) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  // Red is x / w and green is y / h, so multiplying a result by the size gives back the position
  // it was read from. The third colour repeats every 7 steps and is not used for positions.
  layer.mPixel = [w, h](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1, float(x) / float(w), float(y) / float(h), float((x * 3 + y) % 7) / 6};
  };
  return layer;
}

Rendered RenderWith(const Setting& set, const testhost::LayerSource& layer = Ramp(), int64_t stopAt = 0) {
  return transitiontest::RenderHosted(uint32_t(kFilterID), layer, set, {stopAt, 0, nullptr});
}

// Returns a closure that captures by value, so the setting stays valid after Scale returns and can
// be called inside another setting, as the mix and chooser tests do.
Setting Scale(double amount, double direction) {
  return [=](HostedFilter& h) {
    h.SetSlider(kScaleAmountID, amount);
    h.SetSlider(kDirectionID, direction);
  };
}

// Compares bits, without tolerance: this is the test for a pixel that was copied and not
// resampled.
bool Same(const Pix& a, const Pix& b) { return std::memcmp(&a, &b, sizeof(Pix)) == 0; }
double Unit(double c) { return c / kWhite; }

// Where pixel (x, y) samples, worked out directly; false: the pixel is copied.
bool SamplePosition(double amount, double direction, double weight, int x, int y, double& sx, double& sy) {
  // Direction 0 turns into -90 degrees, whose unit vector points up the image, so g is positive
  // above the centre and negative below it.
  const double theta = (direction - 90) * M_PI / 180;
  const double k = amount / (0.5 * std::sqrt(double(kW * kW + kH * kH)));
  const double dx = x - kW / 2.0, dy = y - kH / 2.0;
  const double g = std::cos(theta) * dx + std::sin(theta) * dy;
  // Positive amounts move only pixels with g above 0 and negative amounts only those below. A
  // pixel exactly on the line, g = 0, is copied for both signs.
  if ((amount > 0 && g <= 0) || (amount < 0 && g >= 0)) return false;
  const double v = k * weight;
  // Past the test above, amount and g have the same sign, so with a weight of 0 or more the
  // divisor is at least 1 and cannot reach zero. Weight 0 gives w = g, the pixel's own place;
  // larger weights pull the sample towards the line.
  const double w = g / (v * g + 1);
  // The distance along the line is kept as it is; the stretch acts only across it.
  const double e = -std::sin(theta) * dx + std::cos(theta) * dy;
  sx = kW / 2.0 + w * std::cos(theta) - e * std::sin(theta);
  sy = kH / 2.0 + w * std::sin(theta) + e * std::cos(theta);
  return true;
}

// Pins the parameter table and the answers built on it. IDs, flags and order are compared
// literally, so inserting or moving a parameter fails here, as does a change in the IDs used for
// host storage.
TEST_F(ZivedUzad, TableStorageAndAnswers) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 37u);
  EXPECT_STREQ(table[1].mName, "KRV Zived Uzad (Obs.)");
  struct Row {
    uint32_t id;
    const char* name;
    int64_t flags;
  } rows[] = {{0x84002e, "Show Overlay Controls", 0x2}, {0x71009f, "Scale Amount", 0x20},
              {0x7100a0, "Scale Center", 0x20},         {0x7100a2, "Direction", 0x20},
              {0x74, "Mix with Original", 0x20},        {0x610021, "PixelChooser", 0x20}};
  // The rows start at table entry 2; entry 1 is checked by name above.
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(table[i + 2].mParamID, rows[i].id) << i;
    EXPECT_STREQ(table[i + 2].mName, rows[i].name) << i;
    EXPECT_EQ(table[i + 2].mFlags, rows[i].flags) << i;
  }
  EXPECT_EQ(table[36].mParamID, 0x61001cu);

  sAEFilterMgr()->Init();
  const std::unique_ptr<FilterShell> f(InstantiateFilter(kFilterID, false));
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->GetFilterName(), "KRV Zived Uzad");
  EXPECT_STREQ(f->GetPresetMatchName(), "KRV Zived Uzad");
  EXPECT_STREQ(f->GetFilterCategory(), "KRV Transition Effect");
  EXPECT_EQ(f->GetTransitionCategory(), nullptr);
  EXPECT_EQ(f->GetFilterNameStringID(), 289);
  EXPECT_EQ(f->GetThumbnailId(), 9000);
  EXPECT_EQ(f->GetNumberOfParams(), 37);
  EXPECT_EQ(f->GetMyOutFlags(), 0);
  EXPECT_EQ(f->GetOutFlags2(), 0x1000);
  EXPECT_TRUE(f->HasMotionTracker());
  EXPECT_FALSE(f->NeedsTransparentDestImage());
  EXPECT_FALSE(f->HasSplitScreenAuto());
  EXPECT_FALSE(f->HasAVXDropShadow());
  EXPECT_EQ(f->GetNumberRTLayersinAVX(), 2);
  EXPECT_EQ(f->GetCheckOutControls()[0], -1);
  const int ez[] = {0x71009f, 0x7100a0, 0x7100a2, 0x74,     0x8e00ad, 0x8e00ae, 0x8e008f,
                    0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, -1};
  // The closing -1 is part of the expected list, so a missing end marker fails as well.
  for (size_t i = 0; i < std::size(ez); ++i) EXPECT_EQ(f->GetEZModeControls()[i], ez[i]) << i;
  std::string items;
  EXPECT_EQ(f->BuildDynamicPopupString(items, 0), 3);
  EXPECT_EQ(items, "None|PixelChooser|Scale Center");
  const int stored[6] = {0, 0x840013, 0, 1, 2, 3};
  // Controls 1, 3, 4 and 5 have storage IDs of their own, the last three being 1, 2 and 3. The
  // zero at 2 and all controls from 6 on fall back to the table's parameter ID. Control 37, one
  // past the end, must give 0.
  for (short c = 1; c < 37; ++c)
    EXPECT_EQ(f->MapControlIDForHostStorage(c), c < 6 && stored[c] > 0 ? stored[c] : int(table[size_t(c)].mParamID))
        << c;
  EXPECT_EQ(f->MapControlID(37), 0);
}

// Checks the declared slider ranges and the storage IDs as the host sees them, then the overlay
// widgets. Direction is registered before Scale Amount and both share Scale Center; switching off
// the overlay checkbox must leave no widget at all.
TEST_F(ZivedUzad, DescriptionsAndOverlays) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  transitiontest::ExpectSlider(hosted, kScaleAmountID, -100, 100, -10, 10, 0);
  transitiontest::ExpectSlider(hosted, kMixID, 0, 100, 0, 100, 0);
  EXPECT_EQ(hosted.Declared(kShowOverlaysID).u.bd.dephault, 1);
  EXPECT_EQ(hosted.StoredID(kScaleAmountID), 1u);
  EXPECT_EQ(hosted.StoredID(kScaleCenterID), 2u);
  EXPECT_EQ(hosted.StoredID(kDirectionID), 3u);
  const auto calls = colortest::RegisteredWidgets(hosted);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].param, int(kDirectionID));
  EXPECT_TRUE(colortest::Same32(calls[0].colour, kOverlayColorRed));
  EXPECT_EQ(calls[0].centre, int(kScaleCenterID));
  EXPECT_EQ(calls[1].param, int(kScaleAmountID));
  EXPECT_TRUE(colortest::Same32(calls[1].colour, kOverlayColorBlue));
  EXPECT_EQ(calls[1].centre, int(kScaleCenterID));
  hosted.SetCheckbox(kShowOverlaysID, false);
  EXPECT_TRUE(colortest::RegisteredWidgets(hosted).empty());
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(0x610021)), 0);
  hosted.Finish();
}

// Every pixel against the stretch worked out directly: copied behind the line, ahead of it
// the ramp read at the sample position (red x / w, green y / h).
TEST_F(ZivedUzad, PixelsFollowTheStretchWorkedOutDirectly) {
  // Amount 0 copies the layer, so this render supplies the source in the build's own pixel format,
  // with any rounding already in it. The direction has no effect at amount 0.
  const std::vector<Pix> source = RenderWith(Scale(0, 50)).pixels;
  struct Case {
    double amount, direction;
  } cases[] = {{10, 0}, {-10, 0}, {10, 90}, {35, 50}, {-60, -120}, {100, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << " at " << c.direction);
    const Rendered r = RenderWith(Scale(c.amount, c.direction));
    ASSERT_EQ(r.err, 0);
    // Counts the pixels really compared, so the test cannot pass because every one was copied or
    // skipped.
    int sampled = 0;
    double worst = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        double sx, sy;
        const Pix& got = r.pixels[size_t(y * kW + x)];
        if (!SamplePosition(c.amount, c.direction, 1, x, y, sx, sy)) {
          ASSERT_TRUE(Same(got, source[size_t(y * kW + x)])) << x << "," << y;
          continue;
        }
        // Inside the layer, off its last row and column, where bilinear red and green are linear.
        if (sx < 0.01 || sy < 0.01 || sx > kW - 1.01 || sy > kH - 1.01) continue;
        worst = std::max({worst, std::fabs(Unit(got.red) - sx / kW), std::fabs(Unit(got.green) - sy / kH),
                          std::fabs(Unit(got.alpha) - 1)});
        ++sampled;
      }
    EXPECT_GT(sampled, 50);
    // Beyond the fixed 2e-3, the allowance is one and a half integer steps.
    EXPECT_LE(worst, 2e-3 + 1.5 * kLevel);
  }
}

// Traces single pixels by hand for amount 10, where k = 10 / 40 = 0.25. Row 14 is 10 above the
// line, so w = 10 / 3.5 = 2.857 and it reads row 24 - 2.857 = 21.143. Row 0 has g = 24, so w = 24
// / 7 = 3.429 and it reads row 20.571.
TEST_F(ZivedUzad, WorkedValues) {
  const Rendered up = RenderWith(Scale(10, 0));
  const std::vector<Pix> source = RenderWith(Scale(0, 0)).pixels;
  auto at = [](const Rendered& r, int x, int y) { return r.pixels[size_t(y * kW + x)]; };
  const double tolerance = 2e-3 + kLevel;
  EXPECT_NEAR(Unit(at(up, 32, 14).green), 21.1429 / kH, tolerance);
  EXPECT_NEAR(Unit(at(up, 32, 0).green), 20.5714 / kH, tolerance);
  EXPECT_NEAR(Unit(at(up, 32, 14).red), 32.0 / kW, tolerance);
  // Row 30 lies below the centre, behind the line for a positive amount, so it must be an exact
  // copy.
  EXPECT_TRUE(Same(at(up, 32, 30), source[size_t(30 * kW + 32)]));
  const Rendered down = RenderWith(Scale(-10, 0));
  // With amount -10 the lower half moves: g = -6 and k = -0.25 give w = -6 / 2.5 = -2.4, so row 30
  // reads row 26.4.
  EXPECT_NEAR(Unit(at(down, 32, 30).green), 26.4 / kH, tolerance);
  // On the line: copied for both signs.
  for (const Rendered* r : {&up, &down})
    for (int x = 0; x < kW; ++x) EXPECT_TRUE(Same(at(*r, x, 24), source[size_t(24 * kW + x)])) << x;
}

TEST_F(ZivedUzad, SmallAmountsCopyAndTheMixGivesTheSource) {
  const std::vector<Pix> source = RenderWith(Scale(0, 0)).pixels;
  // The tiny amount is not zero, yet it too must give the source image and not a resampled one.
  for (const double amount : {0.0, 0.000001})
    EXPECT_TRUE(transitiontest::SamePixels(RenderWith(Scale(amount, 30)).pixels, source)) << amount;
  const Rendered mixed = RenderWith([](HostedFilter& h) {
    Scale(40, 30)(h);
    // Full mix must hide the stretch set just above. The result is compared within one level, not
    // bit for bit, because blending may round.
    h.SetSlider(kMixID, 100);
  });
  for (size_t i = 0; i < source.size(); ++i) {
    EXPECT_NEAR(Unit(mixed.pixels[i].red), Unit(source[i].red), kLevel + 1e-5) << i;
    EXPECT_NEAR(Unit(mixed.pixels[i].alpha), Unit(source[i].alpha), kLevel + 1e-5) << i;
  }
}

// A rectangle chooser: ahead of the line the chosen pixels stretch by their weight (reading
// between themselves and where the whole stretch reads), the unchosen stay the layer's own;
// behind it everything is copied.
TEST_F(ZivedUzad, TheChooserLimitsTheStretch) {
  const std::vector<Pix> plain = RenderWith(Scale(20, 0)).pixels;
  const std::vector<Pix> source = RenderWith(Scale(0, 0)).pixels;
  const Rendered chosen = RenderWith([](HostedFilter& h) {
    Scale(20, 0)(h);
    h.SetPopup(0x610021, 1);  // On
    h.SetPopup(0x610004, 1);  // Inside Rectangle
  });
  ASSERT_EQ(chosen.err, 0);
  int stretched = 0, kept = 0, between = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const size_t i = size_t(y * kW + x);
      // For direction 0 the line is row 24; that row and those below it are copied whatever the
      // chooser says.
      if (y >= kH / 2) {
        ASSERT_TRUE(Same(chosen.pixels[i], source[i])) << x << "," << y;
        continue;
      }
      // Where the whole stretch leaves a pixel unchanged, stretched and kept look the same, so it
      // is not counted as either.
      if (Same(plain[i], source[i])) continue;
      if (Same(chosen.pixels[i], plain[i])) {
        ++stretched;
      } else if (Same(chosen.pixels[i], source[i])) {
        ++kept;
      } else {
        // Stretched less: read between the pixel itself and where the whole stretch reads.
        double sx, sy;
        ASSERT_TRUE(SamplePosition(20, 0, 1, x, y, sx, sy));
        // Turns green back into the row it was read from. A partial weight must read between the
        // pixel's own row and sy, the row read at full weight.
        const double read = Unit(chosen.pixels[i].green) * kH;
        EXPECT_GE(read, std::min(sy, double(y)) - 0.1 - kLevel * kH) << x << "," << y;
        EXPECT_LE(read, std::max(sy, double(y)) + 0.1 + kLevel * kH) << x << "," << y;
        // Direction 0 stretches only up and down, so the column read must still be x.
        EXPECT_NEAR(Unit(chosen.pixels[i].red), double(x) / kW, 2e-3 + kLevel) << x << "," << y;
        ++between;
      }
    }
  // Both groups must be present; otherwise a chooser that selects everything, or nothing, would
  // pass.
  EXPECT_GT(between + stretched, 20);
  EXPECT_GT(kept, 20);
}

TEST_F(ZivedUzad, StopsEndTheRenderWith517) {
  // Runs with stopAt at 1 and then 2, so the cancel must come back as the render's error at either
  // point.
  for (const int64_t n : {1, 2}) EXPECT_EQ(RenderWith(Scale(10, 0), Ramp(), n).err, PF_Interrupt_CANCEL) << n;
}

// Amounts far outside the slider's -100 to 100, and layers down to one pixel, must render without
// error or NaN. The second part renders one image with 1 and with 16 workers and expects the same
// pixels, so the result may not depend on how the work is divided.
TEST_F(ZivedUzad, DamagedValuesTinyLayersAndWorkers) {
  for (const double amount : {1e6, -1e6, 100.0, -100.0})
    for (const auto& size : {std::pair{1, 1}, std::pair{1, 37}, std::pair{kW, kH}}) {
      const Rendered r = RenderWith(
          [&](HostedFilter& h) {
            Scale(amount, 17)(h);
            // A 9:10 pixel aspect, so the sizes are also tried with pixels that are not square.
            h.effect.Settings().mPixelAspect = {9, 10};
          },
          Ramp(size.first, size.second));
      ASSERT_EQ(r.err, 0);
      for (const Pix& p : r.pixels) ASSERT_FALSE(std::isnan(double(p.alpha)) || std::isnan(double(p.red)));
    }
  for (const double amount : {25.0, -25.0}) {
    auto render = [&](unsigned workers) {
      MPSetProcessorsForTesting(workers);
      const Rendered r = RenderWith(Scale(amount, 33), Ramp(203, 157));
      // Reset before returning, so the worker count does not carry over into later renders.
      MPSetProcessorsForTesting(0);
      return r;
    };
    EXPECT_TRUE(transitiontest::SamePixels(render(1).pixels, render(16).pixels)) << amount;
  }
}

}  // namespace
