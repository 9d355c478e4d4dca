// "KRV Median" through the test host: its table, descriptions and stored identifiers, its
// answers, handles and supervision, and its render: the median, "Blend with Original", the 27
// "Apply Mode" composites, the four uses of the pixel chooser, damaged settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "MedianReference.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/ChooserWeightCapture.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/WidgetRecorder.h"
#include "filters/image/median/MedianFilter.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "pixelops/blend/ModeConversions.h"
#include "pixelops/maputil/PixMapMix.h"
#include "pixelops/rgbmix/CompositeDataBlock.h"
#include "pixelops/rgbmix/LayeredComposite.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

namespace {

using distorttest::OwnRow;
using distorttest::Range;
using filtertest::HostedFilter;
using lighttest::kH;
using lighttest::kW;
using namespace mediantest;

// Links the filter's unit, and with it its registration, into the test program.
[[maybe_unused]] const size_t kLinked = sParamArray().size();

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr uint8_t kSlider = 0, kCheckbox = 17, kPopup = 18, kPercentSlider = 39;
constexpr Range kPercent{0, 100};

// The first column is the row number and the third the identifier the host stores: rows 9 to 12
// and 15 are stored as 1 to 5, while the other rows store their own ID. The popup rows end in
// their item counts, which have to agree with the menu strings checked below: 6, 27 and 4.
const OwnRow kOwn[] = {
    {8, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
    {9, kChannelsID, 1, "Channels", kPopup, {}, {}, {}, 0, 0, 6},
    {10, kLockVerticalID, 2, "Lock Vertical", kCheckbox, {}, {}, {}, 0, 1, 2},
    {11, kHorizontalID, 3, "Horizontal", kSlider, Range{0, 100}, Range{0, 10}, Range{0, 50}, 0, 0, 0},
    {12, kVerticalID, 4, "Vertical", kSlider, Range{0, 100}, Range{0, 10}, Range{0, 50}, 0, 0, 0},
    {13, kApplyModeID, kApplyModeID, "Apply Mode", kPopup, {}, {}, {}, 0, 0, 27},
    {14, kApplyMixID, kApplyMixID, "Apply Mix", kSlider, kPercent, kPercent, kPercent, 100, 0, 1},
    {15, kBlendWithOriginalID, 5, "Blend with Original", kPercentSlider, kPercent, kPercent, kPercent, 0, 0, 1},
    {16, kApplyPixelChooserID, kApplyPixelChooserID, "Apply Pixel Chooser", kPopup, {}, {}, {}, 0, 1, 4},
};

class MedianFilterTest : public filtertest::FilterHostTest {};

TEST_F(MedianFilterTest, RowsDescriptionsAndStoredIdentifiersLimitedOrNot) {
  distorttest::ForEachDescribingHost(kFilterID, [&](HostedFilter& hosted, FilterShell& f,
                                                   const ParamDescription& map, bool limited) {
    ASSERT_EQ(f.GetNumberOfParams(), 84);
    const AEParamInfo* rows = f.GetAEParamInfoArray();
    distorttest::ExpectHeaderAndOwnRows(f, hosted.effect.Params(), map, "KRV Median", kOwn, limited);
    EXPECT_STREQ(rows[9].mText, "RGBA|RGB|Red|Green|Blue|Alpha");
    // The order matters as much as the names: popups are set by zero-based position, so the render
    // tests below reach Screen as item 4 and Difference as item 5.
    EXPECT_STREQ(rows[13].mText,
                 "Normal|Lighten|Darken|Multiply|Screen|Difference|Lighter|Darker|Scale Multiply|Scale Screen|"
                 "Difference X 2|Difference X 4|Add|Subtract|Overlay|Soft Light|Hard Light|Hue|Saturation|Color|"
                 "Lightness|Boost Expo 1|Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix");
    EXPECT_STREQ(rows[16].mText, "Bias|Blend|Bias and Blend|Bias and Reverse Blend");
    // These rows lie outside the filter's own 8 to 16. Pinning them by position catches a row
    // inserted or dropped anywhere above, which would shift all that follow.
    EXPECT_EQ(rows[2].mParamID, 0x9B0005u);
    EXPECT_EQ(rows[7].mParamID, 0x9B0006u);
    EXPECT_EQ(rows[17].mParamID, 0x400828u);
    EXPECT_EQ(rows[53].mParamID, 0x400829u);
    EXPECT_EQ(rows[54].mParamID, 0x610021u);
    EXPECT_EQ(rows[83].mParamID, 0x61001Cu);
    distorttest::ExpectDescription(map, 0x610017, kSlider, Range{0, 1000}, Range{0, 50}, 5);
    for (short n = 1; n < 84; ++n) {
      // Indexed by row, with 0 meaning that the row has no old number and is stored under its
      // mapped ID. Row 15 gives 5, row 13 falls through to MapControlID(13). Stored identifiers
      // must stay as they are, since the host finds saved values by them.
      const int32_t historical[] = {0, 0x840013, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 5};
      // The table ends at row 15, so n < 16 has to be tested before the lookup; rows 16 to 83 take
      // the mapped ID.
      const int32_t want = n < 16 && historical[n] != 0 ? historical[n] : f.MapControlID(n);
      EXPECT_EQ(f.MapControlIDForHostStorage(n), want) << n;
    }
    EXPECT_STREQ(f.GetFilterName(), "KRV Median");
    EXPECT_STREQ(f.GetFilterCategory(), "KRV Image");
    EXPECT_FALSE(f.CanRenderIn16Bit());
    EXPECT_EQ(f.GetMyOutFlags(), 0);
    EXPECT_EQ(f.GetOutFlags2(), 0x1000);
    EXPECT_TRUE(f.HasSplitScreenAuto());
  });
  EXPECT_TRUE(AERegistry::IsRegistered(253));
}

// Straight after setup the lock is on, so a single handle tied to "Horizontal" serves both
// directions. Clearing the lock replaces it with one handle of another kind that carries both
// radii.
TEST_F(MedianFilterTest, WindowHandlesFollowLockVertical) {
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const std::vector<distorttest::Widget> locked = {{'o', int(kHorizontalID), 0, -1, kOverlayColorRed, 0.0f}};
  EXPECT_EQ(distorttest::Widgets(hosted), locked);
  hosted.SetCheckbox(kLockVerticalID, false);
  const std::vector<distorttest::Widget> apart = {
      {'x', int(kHorizontalID), int(kVerticalID), -1, kOverlayColorRed, -1000.0f}};
  distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, apart);
  hosted.Finish();
}

TEST_F(MedianFilterTest, SupervisionPrintsItsLineAndEnablesByName) {
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Only the one popup change runs while stdout is captured, so output from setup cannot come
  // before the expected line.
  testing::internal::CaptureStdout();
  stylizetest::ChangePopup(hosted, kApplyModeID, 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  // A search with rfind from position 0 can match only at the very start, so this is a prefix
  // test: further output after the line is allowed.
  EXPECT_EQ(printed.rfind("MedianFilter::HandleUserChangedSupervisorParameter()\n", 0), 0u) << printed;
  EXPECT_FALSE(hosted.Enabled(kApplyMixID));
  EXPECT_FALSE(hosted.Enabled(kApplyPixelChooserID));
  // Item 4 is Screen. Any mode that composites needs "Apply Mix", whereas item 0, Normal, takes
  // the median as it is and leaves the mix nothing to do.
  stylizetest::ChangePopup(hosted, kApplyModeID, 4);
  EXPECT_TRUE(hosted.Enabled(kApplyMixID));
  hosted.ChangeCheckbox(kLockVerticalID, true);
  EXPECT_FALSE(hosted.Enabled(kVerticalID));
  hosted.ChangeCheckbox(kLockVerticalID, false);
  EXPECT_TRUE(hosted.Enabled(kVerticalID));
  // The use popup is enabled by the chooser being switched on, not by the apply mode: it was still
  // disabled when the mode was Normal and the chooser off.
  stylizetest::ChangePopup(hosted, lighttest::chooser::kViewModeID, lighttest::chooser::kOn);
  EXPECT_TRUE(hosted.Enabled(kApplyPixelChooserID));
  for (uint32_t id : {kApplyMixID, kVerticalID, kApplyPixelChooserID}) {
    const std::string name = hosted.Declared(id).name;
    EXPECT_TRUE(name == "Apply Mix" || name == "Vertical" || name == "Apply Pixel Chooser") << name;
  }
  EXPECT_STREQ(hosted.Declared(kApplyPixelChooserID).name, "Apply Pixel Chooser");
  hosted.Finish();
}

// ---- renders ----

// Soft alpha (0.5 .. 1) and scattered colours.
testhost::LayerSource Layer() {
  // Alpha takes the five values 0.5, 0.625, 0.75, 0.875 and 1, so colour weights differ between
  // neighbours but are never 0, and no window falls back to the source for lack of coverage. Green
  // is a plain ramp across the width.
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    // The unsigned product wraps, and its top 8 bits give a level from 0 to 255: scattered but the
    // same on every run, so separate renders can be compared bit for bit.
    const auto hash = [](int v) { return float((v * 2654435761u) >> 24) / 255.0f; };
    return PF_PixelFloat{0.5f + 0.5f * float((x * 7 + y * 3) % 5) / 4.0f, hash(x * 131 + y * 7),
                         float(x) / float(kW - 1), hash(x + y * 977)};
  };
  return layer;
}

// Every render starts from the same layer and the filter's defaults, changing only what the
// setting function touches. Results can therefore be compared with ModuleSource().
lighttest::Rendered RenderWith(const lighttest::Setting& set) { return lighttest::RenderFilter(kFilterID, set, 0, Layer()); }

PixWorld WorldOf(const std::vector<Pix>& pixels) {
  // A fresh world is filled each time, so callers may composite or mix into the result without
  // touching the vector it came from. The vector must hold kW x kH pixels in row order.
  PixWorld world(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) world.Line(y).pixels[x] = pixels[size_t(y * kW + x)];
  return world;
}

std::vector<Pix> PixelsOf(const PixWorld& world) {
  // Rows are appended one at a time through Line(), so the result is tightly packed whatever the
  // spacing of rows in the world.
  std::vector<Pix> pixels;
  for (int y = 0; y < int(world.GetHeight()); ++y)
    pixels.insert(pixels.end(), world.Line(y).pixels, world.Line(y).pixels + world.GetWidth());
  return pixels;
}

bool SameBits(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  // The sizes are compared first, which keeps memcmp within both buffers. Comparing bits is
  // stricter than comparing values in float: 0.0 and -0.0 count as different.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pix)) == 0;
}

// The layer as the module receives it in this depth: "Blend with Original" 100 returns it.
const std::vector<Pix>& ModuleSource() {
  // Rendered once, on first use, and shared by the tests. The radius and the Difference mode are
  // set so that an ignored full blend would show up as a changed picture.
  static const std::vector<Pix> sPixels = RenderWith([](HostedFilter& h) {
                                            h.SetSlider(kHorizontalID, 5);
                                            h.SetPopup(kApplyModeID, 5);
                                            h.SetSlider(kBlendWithOriginalID, 100);
                                          }).pixels;
  return sPixels;
}

TEST_F(MedianFilterTest, DefaultsAndFullBlendReturnTheSource) {
  // With radii of 0 the source must come back untouched. Sending it through a 1 x 1 window would
  // not do, since the median works in 256 levels and would coarsen 16-bit and float colours.
  const lighttest::Rendered plain = RenderWith([](HostedFilter&) {});
  ASSERT_EQ(plain.err, 0);
  EXPECT_TRUE(SameBits(plain.pixels, ModuleSource()));
  // The source itself, not a mix of it.
  const PixWorld source = WorldOf(ModuleSource());
  // Two renders that agree could still both be wrong, so one pixel is checked against the layer
  // itself. Its alpha at (0, 0) is 0.5, which is 16384 of 32768 in 16-bit and 127.5 rounded up to
  // 128 in 8-bit.
  const Pix& corner = source.Line(0).pixels[0];
  EXPECT_EQ(corner.alpha, kFloat ? Level(0.5f) : k8Bit ? Level(128) : Level(16384));
}

TEST_F(MedianFilterTest, RendersTheWindowMedians) {
  const PixWorld source = WorldOf(ModuleSource());
  struct Case {
    bool lock;
    float h, v;
    int ww, wh;
  };
  // A radius r gives a window of 2r + 1: 3 makes 7, 10 and 1 make 21 x 3. In the first case the
  // lock makes the height follow the horizontal radius, so the vertical 0 is ignored. In the last,
  // 100 would give 201 x 201, but the expected window is held to 41 x 31.
  for (const Case& c : {Case{true, 3, 0, 7, 7}, Case{false, 10, 1, 21, 3}, Case{false, 0, 4, 1, 9},
                        Case{true, 100, 0, 41, 31}}) {
    const lighttest::Rendered r = RenderWith([&](HostedFilter& h) {
      h.SetCheckbox(kLockVerticalID, c.lock);
      h.SetSlider(kHorizontalID, c.h);
      h.SetSlider(kVerticalID, c.v);
    });
    ASSERT_EQ(r.err, 0);
    const PixWorld want = Reference(source, c.ww, c.wh, nullptr);
    EXPECT_TRUE(SameBits(r.pixels, PixelsOf(want))) << c.ww << " x " << c.wh << " "
                                                     << FirstDifference(WorldOf(r.pixels), want);
  }
}

// The composite built here as the filter documents it: full layer opacity, the composite's
// alpha, the converted mode with "Apply Mix" x 2.56 and a second mode of Normal.
std::vector<Pix> Composited(const std::vector<Pix>& source, const std::vector<Pix>& median, int item, double mix) {
  const PixWorld src = WorldOf(source), out = WorldOf(median);
  const PixelApplyMode mode = ConvertCompositeApplyMode(CompositeApplyMode(item));
  // Normal is the median itself, so the mix has no effect and no composite is run.
  if (mode == kApplyNormal) return median;
  LayeredCompositeDataBlock block;
  block.layerOpacity = 256.0f;
  block.alphaMode = kLayeredAlphaComposite;
  block.composite.firstMode = mode;
  block.composite.secondMode = kApplyNormal;
  // The block counts to 256, as the opacity above does: a mix of 50 becomes 128 and 100 becomes
  // 256.
  block.composite.modeMix = float(mix * 2.56);
  // The median is both an input and the destination, so it is overwritten in place. A const
  // PixWorld still gives writable pixels, which is why `out` can receive the result.
  LayeredComposite composite(src, out, out, block);
  composite.Render(nullptr);
  return PixelsOf(out);
}

TEST_F(MedianFilterTest, EveryApplyModeLaysTheMedianOverTheSource) {
  const std::vector<Pix>& source = ModuleSource();
  // The renders below set a horizontal radius of 2 and leave the lock at its default of on, hence
  // 5 x 5.
  const std::vector<Pix> median = PixelsOf(Reference(WorldOf(source), 5, 5, nullptr));
  for (int item = 0; item < 27; ++item)
    for (double mix : {100.0, 50.0}) {
      const lighttest::Rendered r = RenderWith([&](HostedFilter& h) {
        h.SetSlider(kHorizontalID, 2);
        h.SetPopup(kApplyModeID, item);
        h.SetSlider(kApplyMixID, mix);
      });
      ASSERT_EQ(r.err, 0);
      const std::vector<Pix> want = Composited(source, median, item, mix);
      EXPECT_TRUE(SameBits(r.pixels, want)) << "item " << item << " mix " << mix;
      // Guards against an empty agreement: if neither the filter nor the reference composited,
      // they would still match, but both would then equal the bare median.
      if (item == 5 && mix == 100) EXPECT_FALSE(SameBits(r.pixels, median)) << "Difference composites";
    }
}

TEST_F(MedianFilterTest, BlendWithOriginalMixesAlphaAware) {
  const std::vector<Pix>& source = ModuleSource();
  // The order is part of what is tested: the median is composited first, here Screen at half mix,
  // and only the finished composite is blended with the source.
  const std::vector<Pix> screen = Composited(source, PixelsOf(Reference(WorldOf(source), 7, 7, nullptr)), 4, 50);
  const lighttest::Rendered r = RenderWith([&](HostedFilter& h) {
    h.SetSlider(kHorizontalID, 3);
    h.SetPopup(kApplyModeID, 4);
    h.SetSlider(kApplyMixID, 50);
    h.SetSlider(kBlendWithOriginalID, 25);
  });
  ASSERT_EQ(r.err, 0);
  const PixWorld want = WorldOf(screen);
  // The weight is the source's share out of 256: 25 x 2.56 = 64, a quarter source and three
  // quarters composite. The mix writes into `want`.
  MixPixMapsAlphaAware(WorldOf(source), want, 64.0f);
  EXPECT_TRUE(SameBits(r.pixels, PixelsOf(want)));
}

// The four uses of the chooser over an oval: its map biases the weights ("Bias"), blends the
// median with the source ("Blend"), both, or both with the blend reversed.
TEST_F(MedianFilterTest, ChooserBiasesBlendsOrBoth) {
  // Capturing has to be set up before the first render that uses the chooser, or there would be no
  // weights to read back.
  distorttest::CaptureChooserWeights<kW, kH>();
  const std::vector<Pix>& source = ModuleSource();
  const PixWorld src = WorldOf(source);
  const auto chooseOval = [](HostedFilter& h, int use) {
    h.SetPopup(lighttest::chooser::kViewModeID, lighttest::chooser::kOn);
    h.SetPopup(lighttest::chooser::kShapeID, 3);  // "Inside Oval"
    h.SetSlider(lighttest::chooser::kRegionBlendID, 0);
    h.SetSlider(kHorizontalID, 3);
    h.SetPopup(kApplyPixelChooserID, use);
  };
  // The map, taken where nothing inverts it.
  ASSERT_EQ(RenderWith([&](HostedFilter& h) { chooseOval(h, kChooserBlend); }).err, 0);
  // Taken as a copy, so the weights from this render stay the reference whatever the renders in
  // the loop capture.
  const std::vector<float> weights = distorttest::CapturedWeights();
  ASSERT_EQ(weights.size(), size_t(kW * kH));
  int chosen = 0, unchosen = 0;
  for (float w : weights) chosen += w == 1.0f, unchosen += w == 0.0f;

  // The oval must leave enough pixels fully in and fully out, or biasing, blending and reversing
  // could not be told apart. Weights between 0 and 1 count for neither side.
  EXPECT_GT(chosen, 10);
  EXPECT_GT(unchosen, 100);
  // Each use gets a new map because Invert() changes it in place. The map takes its rows before
  // its columns, and CellFor turns a weight into the build's cell: 0.5 becomes 512 in the integer
  // builds.
  const auto mapOf = [&] {
    auto map = std::make_unique<ChannelProcessMap>(kH, kW, false, true);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) map->Set(y, x, CellFor(weights[size_t(y * kW + x)]));
    return map;
  };
  for (int use : {kChooserBias, kChooserBlend, kChooserBiasAndBlend, kChooserBiasAndReverseBlend}) {
    SCOPED_TRACE(use);
    const lighttest::Rendered r = RenderWith([&](HostedFilter& h) { chooseOval(h, use); });
    ASSERT_EQ(r.err, 0);
    auto map = mapOf();
    Settings s;
    s.lock = true;
    s.horizontal = 3;
    s.chooserUse = use;
    // This drives the renderer directly and yields the median before any blend; the blend is added
    // below as a separate step.
    const PixWorld want = mediantest::Render(src, s, map.get());
    // Shows that the bias really changes this picture. Otherwise a filter that ignored the map
    // would pass as well.
    if (use != kChooserBlend) EXPECT_FALSE(SameBits(PixelsOf(want), PixelsOf(Reference(src, 7, 7, nullptr))));
    if (use != kChooserBias) {
      // Inverting has to wait until the median is done: the bias reads the map as captured, and
      // only the blend uses its reverse.
      if (use == kChooserBiasAndReverseBlend) map->Invert();
      map->MixPixMapsAlphaAware(src, want, 0.0f);
    }
    EXPECT_TRUE(SameBits(r.pixels, PixelsOf(want))) << FirstDifference(WorldOf(r.pixels), want);
    // Where the blend's weight is 0 the source comes back (through the alpha-aware mix's
    // rounding in float).
    if (use == kChooserBlend || use == kChooserBiasAndReverseBlend) {
      // Reversing turns a weight of 1 into 0, so there it is the chosen pixels that must return
      // the source.
      const float outside = use == kChooserBlend ? 0.0f : 1.0f;
      for (size_t i = 0; i < weights.size(); ++i)
        if (weights[i] == outside)
          for (int k = 0; k < 4; ++k)
            ASSERT_NEAR(double(At(r.pixels[i], k)), double(At(source[i], k)), kFloat ? 1e-6 : 0.0) << i;
    }
  }
}

// Damaged settings: radii and mixes beyond their ranges (NaN, infinities, 1e30), popup items
// beyond the menus; each renders a defined picture.
TEST_F(MedianFilterTest, DamagedSettingsRenderDefinedResults) {
  const std::vector<Pix>& source = ModuleSource();
  const PixWorld src = WorldOf(source);
  const std::vector<Pix> whole = PixelsOf(Reference(src, 41, 31, nullptr));
  struct Case {
    const char* what;
    double h, v, mix, blend;
    std::vector<Pix> want;
  };
  // Values beyond a range are held to its nearer end: the largest radii give the same 41 x 31
  // window as 100 does, and negative ones act as 0, which returns the source rather than a median
  // in 256 levels.
  const std::vector<Case> cases = {
      {"largest radii", 32767, 32767, 100, 0, whole},
      {"negative radii", -32768, -5, 100, 0, source},
      {"blend beyond 100", 0, 0, 100, 32767, source},
      {"blend below 0", 0, 0, 100, -32768, source},
  };
  for (const Case& c : cases) {
    const lighttest::Rendered r = RenderWith([&](HostedFilter& h) {
      // With the lock on, the vertical radius would be ignored and its damaged value never reach
      // the window size.
      h.SetCheckbox(kLockVerticalID, false);
      h.SetSlider(kHorizontalID, c.h);
      h.SetSlider(kVerticalID, c.v);
      h.SetSlider(kApplyMixID, c.mix);
      h.SetSlider(kBlendWithOriginalID, c.blend);
    });
    ASSERT_EQ(r.err, 0) << c.what;
    EXPECT_TRUE(SameBits(r.pixels, c.want)) << c.what;
  }
  // "Apply Mix" beyond 0..100 is held: 32767 composites as 100 does, -32768 as 0.
  const std::vector<Pix> median = PixelsOf(Reference(src, 3, 3, nullptr));
  for (double mix : {32767.0, -32768.0}) {
    const lighttest::Rendered r = RenderWith([&](HostedFilter& h) {
      h.SetSlider(kHorizontalID, 1);
      // Difference is used because its composite reads the mix; under Normal every mix would give
      // the same picture.
      h.SetPopup(kApplyModeID, 5);
      h.SetSlider(kApplyMixID, mix);
    });
    ASSERT_EQ(r.err, 0);
    EXPECT_TRUE(SameBits(r.pixels, Composited(source, median, 5, mix > 0 ? 100 : 0))) << mix;
  }
}

// NaN, infinities and 1e30 reach the renderer only through a damaged key frame: the window
// sizes hold them (MedianWindow); "Apply Mix" and "Blend with Original" are held here.
TEST(MedianFilterValues, NonFiniteRadiiGiveDefinedWindows) {
  // NaN fails every ordered comparison and so can slip through a simple range test, and converting
  // it or 1e30 to int is undefined in C++. The radii must therefore be held before they become
  // sizes.
  for (float v : {kNaN, kInf, -kInf, 1e30f, -1e30f}) {
    const MedianWindow w = SizeWindow(v, v, false, 1, 1, 640, 480);
    EXPECT_GE(w.width, 1);
    // 201 is 2 x 100 + 1, the window of the largest radius the sliders allow.
    EXPECT_LE(w.width, 201);
    EXPECT_EQ(w.width % 2, 1);
    // An odd size gives the window a centre pixel. As a negative odd number leaves -1 in C++, the
    // test for 1 also rules out a height of 0 or below.
    EXPECT_EQ(w.height % 2, 1);
  }
}

}  // namespace
