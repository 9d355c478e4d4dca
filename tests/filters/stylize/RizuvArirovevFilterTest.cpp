// "KRV Rizuv Arirovev" through the test host: its 125 rows, the identifiers projects store,
// the Final Cut ranges, its answers, its two handles, the tracker's target, the Beat
// Reactor's controls and the render road (pre-scale, composite, mix, reactor, stop).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortReactorCheck.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeRoadLayers.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/stylize/rizuvarirovev/RizuvArirovevFilter.h"
#include "image/BuildPixel.h"
#include "params/ParamDescriptionSlots.h"
#include "pixelops/blend/PixelApplyMode.h"
#include "pixelops/rgbmix/CompositeDataBlock.h"
#include "pixelops/rgbmix/LayeredComposite.h"
#include "platform/streams/LException.h"
#include "reactor/ReactorParamIds.h"
#include "shell/common/EntryFlags.h"
#include "shell/registry/AERegistry.h"
#include "testhost/LayerSource.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace RizuvArirovevFilterNS;

namespace {

using filtertest::HostedFilter;

class RizuvArirovevFilterTest : public filtertest::FilterHostTest {};

// The picture size the helpers below count on: a frame is a flat vector of 40 * 30 = 1200 pixels,
// row by row, with pixel (x, y) at y * kW + x. Changing either number moves the chooser's point
// relative to the picture's centre in the mix test.
constexpr int kW = 40, kH = 30;
constexpr double kWhite = double(kBuildWhiteLevel);
constexpr uint32_t kMixID = 0x74, kApplyModeID = 0x840027, kApplyMixID = 0x840028;

using stylizetest::Text;

// Rows are checked by index as well as by identifier, so inserting or moving a row fails here even
// when its own contents are right.
TEST_F(RizuvArirovevFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // An assertion and not an expectation: the checks below index the span up to row 124, which a
  // shorter table would not have.
  ASSERT_EQ(table.size(), 125u);
  stylizetest::ExpectHeadRows(table, "KRV Rizuv Arirovev");
  EXPECT_EQ(table[1].mParamID, 1u);
  // Listed in table order, not in the order of the identifiers: "Pre Scale" (0x7A00B1) stands
  // before "Boost Opacity" (0x7A00B0). The popup items count from 0 in the render tests, so 4 is
  // "Screen" and 25 is "Boost Bias"; inserting an item before them shifts what those tests select.
  const stylizetest::OwnRowExpectation own[] = {
      {0x7A00AC, "Copies", 0, nullptr},
      {0x7A00AD, "Include Original", 0, ""},
      {0x7A00AE, "Radius", 1, nullptr},
      {0x7A00AF, "Angle", 0, nullptr},
      {0x7A00B1, "Pre Scale", 1, nullptr},
      {0x7A00B0, "Boost Opacity", 1, nullptr},
      {0x7A00B2, "Randomize Radius", 1, nullptr},
      {0x7A00B3, "Radius Seed", 0, nullptr},
      {0x7A00B4, "Randomize Angle", 1, nullptr},
      {0x7A00B5, "Angle Seed", 0, nullptr},
      {0x840027, "Apply Mode", 27,
       "Normal|Lighten|Darken|Multiply|Screen|Difference|Lighter|Darker|Scale Multiply|Scale Screen|Difference X 2|"
       "Difference X 4|Add|Subtract|Overlay|Soft Light|Hard Light|Hue|Saturation|Color|Lightness|Boost Expo 1|"
       "Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix"},
      {0x840028, "Apply Mix", 1, nullptr},
      {0x74, "Mix with Original", 1, nullptr},
  };
  // The 13 own rows start at index 3 and end at 15 with "Mix with Original"; the first shared
  // group, the tracker's, follows at 16.
  stylizetest::ExpectOwnRows(table, 3, own);
  // The shared groups' bounds and the flag words the table keeps for them.
  const std::tuple<size_t, uint32_t, const char*, int64_t> shared[] = {
      {16, 0x400828, "Motion Tracker", 0x20}, {18, 0x400084, "Clear Render Cache", 0x42},
      {21, 0x400087, "Look Ahead Frames", 0x2}, {39, 0x40000A, "Target Width", 0x4},
      {52, 0x400829, "", 0x20},                 {53, 0x610021, "PixelChooser", 0x20},
      {55, 0x610002, "PixelChooser", 5001},     {60, 0x610005, "Point 1", 0x820},
      {82, 0x61001C, "", 0x20},                 {83, 0xCA4, "Enable Beat Reactor", 0x80},
      {87, 0xC63, "Host Sound Layer", 0x60},    {94, 0xBCD, "Apply Parameter ", 0x42},
      {95, 0xC27, "Audio Apply Options ", 0x20}, {117, 0xC71, "Smoothness (%)", 0x22},
      {124, 0xBBA, "", 0x20}};
  for (const auto& [index, id, name, flags] : shared) {
    SCOPED_TRACE(index);
    EXPECT_EQ(table[index].mParamID, id);
    EXPECT_EQ(Text(table[index].mName), name);
    EXPECT_EQ(table[index].mFlags, flags);
  }
  // The popup's items and the reactive array are parallel: item 0, "Unused", pairs with identifier
  // 0, and item 1, "Radius", with 0x7A00AE. Reordering one without the other would let the sound
  // drive the wrong parameter.
  EXPECT_EQ(Text(table[94].mText), "Unused|Radius");
  EXPECT_EQ(s_ReactiveParamArray[0], 0u);
  EXPECT_EQ(s_ReactiveParamArray[1], 0x7A00AEu);
}

TEST_F(RizuvArirovevFilterTest, StorageRangesAndAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // Pairs of a parameter's identifier and the one it is stored under. The first four own rows are
  // stored as 1 to 4, while the others listed keep their identifier. A changed number here would
  // cut projects off from the values they hold.
  const std::pair<uint32_t, uint32_t> stored[] = {{0x7A00AC, 1},        {0x7A00AD, 2},        {0x7A00AE, 3},
                                                  {0x7A00AF, 4},        {0x84002E, 0x84002E}, {0x7A00B1, 0x7A00B1},
                                                  {0x7A00B5, 0x7A00B5}, {0x74, 0x74}};
  for (auto [id, want] : stored) EXPECT_EQ(hosted.StoredID(id), want) << std::hex << id;
  struct Range {
    uint32_t id;
    double sliderMin, sliderMax, limitedMin, limitedMax, dephault;
  };
  // The slider's span is narrower than the limits for some rows: "Copies" slides over 2 to 6 but
  // is limited to 1 to 50, and "Radius" slides over 0 to 100 but is limited to -200 to 200. The
  // loop below reads only the slider and default columns; the limits are for the Final Cut check.
  const Range ranges[] = {{kCopiesID, 2, 6, 1, 50, 4},
                          {kRadiusID, 0, 100, -200, 200, 10},
                          {kRandomizeRadiusID, 0, 300, -300, 300, 0},
                          {kRandomizeAngleID, 0, 300, -300, 300, 0},
                          {kRadiusSeedID, 0, 200, 0, 200, 1},
                          {kAngleSeedID, 0, 200, 0, 200, 100},
                          {kPreScaleID, 0, 100, 0, 100, 100}};
  for (const Range& r : ranges) {
    const PF_ParamDef d = hosted.Declared(r.id);
    // The declared values are 16.16 fixed point, so a whole unit is 65536: the radius's default of
    // 10 is declared as 655360, and the largest slider end, 300, as 19660800, well within 32 bits.
    EXPECT_EQ(d.u.fd.slider_min, int32_t(r.sliderMin * 65536)) << std::hex << r.id;
    EXPECT_EQ(d.u.fd.slider_max, int32_t(r.sliderMax * 65536)) << std::hex << r.id;
    EXPECT_EQ(d.u.fd.dephault, int32_t(r.dephault * 65536)) << std::hex << r.id;
  }
  hosted.Finish();

  stylizetest::ExpectFinalCutLimits(kFilterID, ranges);

  SetCurrentParamDesciption(kFilterID, true, true);
  RizuvArirovevFilter filter;
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_EQ(filter.GetFilterNameStringID(), 269);
  EXPECT_TRUE(filter.HasAudioReactor());
  EXPECT_FALSE(filter.HasSplitScreenAuto());
  // Here the key is the row index in the table, not an identifier. Rows 3 to 6 answer the stored
  // numbers 1 to 4, row 7 is "Pre Scale" and row 15 the mix. 125 is one past the last row, 124,
  // and answers 0.
  const std::pair<short, int> host[] = {{1, 0x840013}, {2, 0x84002E}, {3, 1},        {4, 2},
                                        {5, 3},        {6, 4},        {7, 0x7A00B1}, {15, 0x74}, {125, 0}};
  for (auto [control, want] : host) EXPECT_EQ(filter.MapControlIDForHostStorage(control), want) << control;
  std::string items;
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 2);
  EXPECT_EQ(items, "None|PixelChooser");
  // Both start true so that the false expected below can only come from the call having written
  // them.
  bool first = true, second = true;
  filter.HasAVXPreGeometrics(first, second);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

TEST_F(RizuvArirovevFilterTest, OutFlagsAndTheDynamicQueryFollowTheHost) {
  for (bool premiere : {false, true}) {
    HostedFilter hosted(kFilterID, premiere ? testhost::HostProfile::Premiere(13, 0)
                                            : testhost::HostProfile::AfterEffects());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // The two hosts' answers differ in the single bit 0x100000, which is present for After Effects
    // and absent for Premiere.
    filtertest::InCall(hosted, [&](FilterShell& shell) { EXPECT_EQ(shell.GetMyOutFlags(), premiere ? 0x4 : 0x100004); });
    hosted.Finish();
  }
  for (auto [major, minor, nonParamVary] : {std::tuple{13, 2, false}, {6, 0, true}}) {
    HostedFilter hosted(kFilterID, testhost::HostProfile::AfterEffects(int16_t(major), int16_t(minor)));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    std::unique_ptr<FilterCallbacks> callbacks(AERegistry::BuildCallbacks(kFilterID));
    ASSERT_NE(callbacks, nullptr);
    ASSERT_NE(callbacks->dynamicQuery, nullptr);
    PF_InData in{};
    PF_OutData out{};
    // The flag is set before the query so that both outcomes show: the host at 13.2 must clear it,
    // the one at 6.0 must leave it as it was. Starting from 0 could not tell a cleared flag from
    // an untouched one.
    out.out_flags = PF_OutFlag_NON_PARAM_VARY;
    EXPECT_EQ(callbacks->dynamicQuery(&in, &out), 0);
    EXPECT_EQ(out.out_flags, nonParamVary ? PF_OutFlags(PF_OutFlag_NON_PARAM_VARY) : PF_OutFlags(0)) << major;
    hosted.Finish();
  }
}

TEST_F(RizuvArirovevFilterTest, WidgetsTrackerAndReactorControls) {
  HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  // Row 83 is the "Enable Beat Reactor" checkbox itself, so the controls that follow it start at
  // row 84 and run to the table's end.
  stylizetest::ExpectReactorControlsFollowEnable(hosted, sParamArray().subspan(84));

  // The order matters to the indices below: the angle's dial comes first, then the radius's
  // widget. Switching off the checkbox 0x84002E must empty the list, not merely hide one of the
  // two.
  const auto calls = centredtest::Widgets(hosted);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].dial);
  EXPECT_EQ(calls[0].param, int(kAngleID));
  EXPECT_EQ(calls[0].centre, -1);
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorRed));
  EXPECT_FALSE(calls[1].dial);
  EXPECT_EQ(calls[1].param, int(kRadiusID));
  EXPECT_EQ(calls[1].centre, -1);
  EXPECT_EQ(calls[1].angle, 15.0f);
  EXPECT_TRUE(centredtest::SameColour(calls[1].colour, kOverlayColorBlue));
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());

  // Item 1 aims the tracker at 0x610005, the chooser's "Point 1" in row 60 of the table; item 0
  // gives 0, no target.
  hosted.SetPopup(AEMotionTrackerFilter::kApplyID, 1);
  filtertest::InCall(hosted, [](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), 0x610005); });
  hosted.SetPopup(AEMotionTrackerFilter::kApplyID, 0);
  filtertest::InCall(hosted, [](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), 0); });
  hosted.Finish();
}

testhost::LayerSource Picture() { return stylizetest::GradientPicture(kW, kH); }

testhost::LayerSource SoundLayer() { return stylizetest::RisingAndFallingTone(); }

using Setting = std::function<void(HostedFilter&)>;

// Renders one frame on a host and instance of its own, so settings made by one call cannot reach
// the next. `set` runs after the setup and before the render. A render error does not fail the
// test by itself: a caller that cares about it must pass `result`. With `stopAt` above 0 the host
// asks for a stop at that call.
std::vector<Pix> Render(const Setting& set, int32_t time = 0, PF_Err* result = nullptr, int64_t stopAt = 0) {
  HostedFilter hosted(kFilterID);
  hosted.BindSource(Picture());
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  set(hosted);
  // Armed only after the setup and the settings, so that the count is not used up by them.
  if (stopAt > 0) hosted.host.Abort().AtCall(stopAt);
  testhost::OwnedWorld out;
  const PF_Err err = hosted.dispatcher.Render(time, &out);
  if (result != nullptr) *result = err;
  // Disarmed before the teardown, which must run to its end even after a stopped render.
  hosted.host.Abort().Never();
  // The pixels are copied out before the world is released, and the world is released before its
  // host is finished.
  std::vector<Pix> pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return pixels;
}

// Exact equality, with no tolerance. The sizes are compared first, so frames of different length
// are unequal without their pixels being read.
bool Same(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && centredtest::Largest(a, b) == 0.0;
}

// The largest channel difference from the picture, in build units.
double FromSource(const std::vector<Pix>& got) {
  double worst = 0.0;
  const testhost::LayerSource picture = Picture();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // The picture's channels are in 0 to 1 and the frame's in build units, so the frame is
      // divided by the white level here and the worst difference is scaled back on return. The
      // result can therefore be held against kLevel directly.
      const PF_PixelFloat p = picture.mPixel(0, x, y);
      const Pix& g = got[size_t(y * kW + x)];
      worst = std::max({worst, std::fabs(g.alpha / kWhite - p.alpha), std::fabs(g.red / kWhite - p.red),
                        std::fabs(g.green / kWhite - p.green), std::fabs(g.blue / kWhite - p.blue)});
    }
  return worst * kWhite;
}

// The rounding the comparisons with the picture allow: one step of an integer build, or 1e-5 in
// the float build.
const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-5;

// The slider is in percent and PreScaleShrinks takes the fraction. 99.95 becomes 0.9995 and leaves
// the image alone; 99.8 becomes 0.998 and shrinks it, so the threshold lies between the two.
TEST_F(RizuvArirovevFilterTest, PreScaleShrinksOnlyBelowTheThreshold) {
  auto scaled = [](double preScale) { return [=](HostedFilter& h) { h.SetSlider(kPreScaleID, preScale); }; };
  const std::vector<Pix> plain = Render(scaled(100));
  EXPECT_TRUE(Same(plain, Render(scaled(99.95))));
  EXPECT_FALSE(Same(plain, Render(scaled(99.8))));
  EXPECT_FALSE(Same(plain, Render(scaled(70))));
  EXPECT_TRUE(PreScaleShrinks(0.998f));
  EXPECT_FALSE(PreScaleShrinks(0.9995f));
  // Not a number must count as no shrinking, or it would go on as a scale.
  EXPECT_FALSE(PreScaleShrinks(std::nanf("")));
}

TEST_F(RizuvArirovevFilterTest, CompositeAndMixUseTheUnscaledSource) {
  // "Radius" 0 leaves the (shrunk) source to the renderer: "Mix with Original" 100 still gives
  // the unscaled picture back.
  const std::vector<Pix> mixed = Render([](HostedFilter& h) {
    h.SetSlider(kPreScaleID, 50);
    h.SetSlider(kMixID, 100);
  });
  EXPECT_LE(FromSource(mixed), kLevel);
  const std::vector<Pix> effect = Render([](HostedFilter&) {});
  // Guards the comparisons that follow: the default ring has to differ clearly from the picture,
  // or equal frames would say nothing about the mix or the composite.
  EXPECT_GT(FromSource(effect), 10 * kLevel);
  EXPECT_TRUE(Same(effect, Render([](HostedFilter& h) { h.SetSlider(kMixID, 0); })));
  // "Normal" composites nothing whatever "Apply Mix" says; "Boost Bias" changes the result.
  EXPECT_TRUE(Same(effect, Render([](HostedFilter& h) { h.SetSlider(kApplyMixID, 30); })));
  EXPECT_FALSE(Same(effect, Render([](HostedFilter& h) { h.SetPopup(kApplyModeID, 25); })));
}

// Turns a frame back into a world so the compositor can be called on it directly. The vector must
// hold at least kW * kH pixels; PixelsOf below is the way back.
PixWorld WorldOf(const std::vector<Pix>& pixels) {
  PixWorld world(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) world.Line(y).pixels[x] = pixels[size_t(y * kW + x)];
  return world;
}

std::vector<Pix> PixelsOf(const PixWorld& world) {
  std::vector<Pix> pixels;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) pixels.push_back(world.Line(y).pixels[x]);
  return pixels;
}

// "Boost Bias" lays the ring over the source in blend mode 33 at the "Apply Mix" share, and
// in no neighbouring mode.
TEST_F(RizuvArirovevFilterTest, BoostBiasIsBlendModeThirtyThree) {
  // A radius of 0 puts no copy anywhere else, so this frame is the source as the filter delivers
  // it, already in the build's pixels.
  const PixWorld source = WorldOf(Render([](HostedFilter& h) { h.SetSlider(kRadiusID, 0); }));
  const std::vector<Pix> ring = Render([](HostedFilter& h) { h.SetSlider(kRadiusID, 20); });
  auto composed = [&](int mode) {
    // A new world for each mode, because `out` is both the upper layer and the destination.
    // Reusing it would lay the second mode over the first one's result.
    const PixWorld out = WorldOf(ring);
    LayeredCompositeDataBlock block;
    block.composite.firstMode = PixelApplyMode(mode);
    // The share runs on a scale of 256 for 100 percent: 60 percent gives 60 * 2.56 = 153.6.
    block.composite.modeMix = float(60.0 * 2.56);
    LayeredComposite composite(source, out, out, block);
    composite.Render(nullptr);
    return PixelsOf(out);
  };
  const std::vector<Pix> boostBias = Render([](HostedFilter& h) {
    h.SetSlider(kRadiusID, 20);
    // The popup's index and the blend mode's number are different counts: item 25 has to arrive at
    // the compositor as mode 33.
    h.SetPopup(kApplyModeID, 25);
    h.SetSlider(kApplyMixID, 60);
  });
  EXPECT_EQ(int(kApplyBoostBias), 33);
  EXPECT_TRUE(Same(boostBias, composed(33)));
  EXPECT_FALSE(Same(boostBias, ring));
  // Shows that the match above is not loose: a mapping off by one in either direction gives
  // another image.
  for (int other : {32, 34}) EXPECT_FALSE(Same(boostBias, composed(other))) << other;
}

// With the chooser on, "Mix with Original" 0 still mixes the ring toward the source by the
// chooser's weights: the source where they are 0, the ring where they are 1, in between
// where they blend.
TEST_F(RizuvArirovevFilterTest, WithAChooserTheMixGoesThroughItsWeights) {
  constexpr int kDistanceToPoint = 5;
  auto ringWith = [](bool chooser) {
    return Render([=](HostedFilter& h) {
      h.SetSlider(kRadiusID, 20);
      if (!chooser) return;
      h.SetPopup(pixelchooser::kViewModeID, 1);
      h.SetPopup(pixelchooser::kShapeID, kDistanceToPoint);
      // Off the centre of the 40 x 30 picture, so the distances, and with them the weights, are
      // not symmetric about its middle.
      h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint1ID), 14.0, 11.0);
      h.SetSlider(pixelchooser::kFromID, 0);
      h.SetSlider(pixelchooser::kToID, 60);
    });
  };
  const std::vector<Pix> ring = ringWith(false), chosen = ringWith(true);
  const std::vector<Pix> source = Render([](HostedFilter& h) { h.SetSlider(kRadiusID, 0); });
  const double tolerance = BuildTraits::kIsInteger ? 1.0 : 1e-5;
  int asSource = 0, asRing = 0, between = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Pix &s = source[i], &r = ring[i], &c = chosen[i];
    // Alpha and the alpha-weighted colour lie between the source's and the ring's.
    auto inside = [&](double got, double a, double b) {
      // The order of the two ends does not matter. With a source of 30, a ring of 10 and a
      // tolerance of 1, values from 9 to 31 pass.
      return got >= std::min(a, b) - tolerance && got <= std::max(a, b) + tolerance;
    };
    EXPECT_TRUE(inside(c.alpha, s.alpha, r.alpha)) << i;
    // Colour is weighted by alpha before it is compared, so a clear pixel counts as 0 whatever
    // colour lies under it. Plain green would also compare colours that nobody can see.
    EXPECT_TRUE(inside(double(c.green) * c.alpha / kWhite, double(s.green) * s.alpha / kWhite,
                       double(r.green) * r.alpha / kWhite))
        << i;
    const double fromSource = std::fabs(double(c.green) - s.green) + std::fabs(double(c.alpha) - s.alpha);
    const double fromRing = std::fabs(double(c.green) - r.green) + std::fabs(double(c.alpha) - r.alpha);
    const double apart = std::fabs(double(r.green) - s.green) + std::fabs(double(r.alpha) - s.alpha);
    // Where ring and source nearly agree a pixel could count as either, so it is left out. Beyond
    // 10 tolerances the classes cannot overlap: the two distances add up to at least `apart`, so
    // both cannot be within one tolerance.
    if (apart <= 10 * tolerance) continue;
    if (fromSource <= tolerance) ++asSource;
    else if (fromRing <= tolerance) ++asRing;
    else ++between;
  }
  // The range checks alone would also pass for a chooser that is ignored, since the ring lies
  // within its own range. Requiring pixels of each class proves that the weights vary over the
  // frame.
  EXPECT_GT(asSource, 0);
  EXPECT_GT(asRing, 0);
  EXPECT_GT(between, 0);
}

TEST_F(RizuvArirovevFilterTest, AShrunkenImageThatCannotBeHadReportsOutOfMemory) {
  // The allocator is a global that other tests' renders use as well, so it is kept here and put
  // back after each of the two uses.
  const PreScaleAllocator kept = gPreScaleAllocator;
  gPreScaleAllocator = [](PixWorld&, const ShortRect&) { return false; };
  PF_Err err = 0;
  Render([](HostedFilter& h) { h.SetSlider(kPreScaleID, 50); }, 0, &err);
  gPreScaleAllocator = kept;
  EXPECT_EQ(err, PF_Err_OUT_OF_MEMORY);
  PixWorld source(4, 4), shrunk;
  gPreScaleAllocator = [](PixWorld&, const ShortRect&) { return false; };
  try {
    // The same refusal from the inside: the shrink throws an LException with -108, where the
    // render command above answers PF_Err_OUT_OF_MEMORY.
    ShrinkAboutCentre(nullptr, source, 0.5f, nullptr, shrunk);
    ADD_FAILURE() << "no exception";
  } catch (const LException& e) {
    EXPECT_EQ(e.GetErrorCode(), -108);
  }
  gPreScaleAllocator = kept;
}

TEST_F(RizuvArirovevFilterTest, TheRadiusFollowsASoundLayer) {
  // The frames without the reactor are the control: they must be identical at the four times, so
  // any spread in the driven ones comes from the sound and not from time itself.
  auto frames = [](bool react) {
    std::vector<std::vector<Pix>> out;
    for (int32_t time : {0, 2400, 4800, 7200}) {
      out.push_back(Render(
          [=](HostedFilter& h) {
            h.SetSlider(kRadiusID, 20);
            if (!react) return;
            h.effect.Params().BindLayer(h.IndexOf(GEN2::kBRHostSoundLayer),
                                        std::make_shared<testhost::LayerSource>(SoundLayer()));
            h.SetCheckbox(GEN2::kBREnable, true);
            // Item 1 of "Unused|Radius". With item 0 the sound would drive nothing.
            h.SetPopup(GEN2::kBRApplyParameter, 1);
            // Turns the graph off. Drawn into the frame it would change with the sound too, and
            // the spread would no longer prove that the radius moves.
            h.SetPopup(GEN2::kBRShowGraph, 1);
          },
          time));
    }
    return out;
  };
  const auto still = frames(false);
  for (const auto& frame : still) EXPECT_TRUE(Same(frame, still.front()));
  const auto driven = frames(true);
  double spread = 0.0;
  for (const auto& frame : driven) spread = std::max(spread, centredtest::Largest(frame, driven.front()));
  EXPECT_GT(spread, 10.0 * kLevel);
}

// Two instances render at once on two host threads under relaxed locking (the legacy render
// command), each with its workers, and give the image one render alone gives.
TEST_F(RizuvArirovevFilterTest, TwoHostThreadsRenderAtOnce) {
  testhost::HostProfile legacy = testhost::HostProfile::AfterEffects(13, 2);
  legacy.mSmartRender = false;  // only the legacy render commands pass a relaxed entry
  constexpr int kThreads = 2;
  std::vector<std::unique_ptr<HostedFilter>> instances;
  // Sized before the threads start, as `results` is, so each thread works on its own element and
  // the vectors never grow under them.
  std::vector<testhost::OwnedWorld> outputs(kThreads);
  for (int i = 0; i < kThreads; ++i) {
    instances.push_back(std::make_unique<HostedFilter>(kFilterID, legacy));
    HostedFilter& h = *instances.back();
    h.BindSource(Picture());
    ASSERT_EQ(h.dispatcher.Setup(), 0);
    h.SetSlider(kRadiusID, 20);
    h.SetSlider(kCopiesID, 7);
    h.SetCheckbox(kIncludeOriginalID, true);
    h.SetSlider(kPreScaleID, 70);
    // The frame setup runs on this thread, one instance after the other, and its answer gives the
    // size of the output world; only the render commands overlap.
    ASSERT_EQ(h.dispatcher.Send(PF_Cmd_FRAME_SETUP), 0);
    const PF_OutData& setup = h.dispatcher.LastOut();
    ASSERT_EQ(outputs[size_t(i)].Allocate(h.host.Worlds(), setup.width, setup.height, h.host.Profile().mWorldFormat), 0);
  }
  // Starts at -1 so that a render that never reported back fails the check for 0.
  std::vector<PF_Err> results(kThreads, -1);
  {
    // Declared outside the threads and joined within the same scope, so relaxed locking stays
    // allowed until both renders have ended.
    StAllowRelaxedLocking relaxed(true);
    std::vector<std::thread> renders;
    for (int i = 0; i < kThreads; ++i) {
      // The index is captured by value because the loop goes on while the thread runs. Threads
      // only store their result; it is checked after the join.
      renders.emplace_back([&, i] {
        results[size_t(i)] = instances[size_t(i)]->dispatcher.Send(PF_Cmd_RENDER, nullptr, &outputs[size_t(i)].World());
      });
    }
    for (std::thread& render : renders) render.join();
  }
  for (PF_Err result : results) EXPECT_EQ(result, 0);
  const std::vector<Pix> first = colortest::PixelsOf(outputs[0]), second = colortest::PixelsOf(outputs[1]);
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(instances[size_t(i)]->dispatcher.Send(PF_Cmd_FRAME_SETDOWN), 0);
    outputs[size_t(i)].Release();
    instances[size_t(i)]->Finish();
  }
  EXPECT_TRUE(Same(first, second));
  // The two could agree and still both be wrong, so one is also held against a lone render with
  // the same four settings.
  EXPECT_TRUE(Same(first, Render([](HostedFilter& h) {
    h.SetSlider(kRadiusID, 20);
    h.SetSlider(kCopiesID, 7);
    h.SetCheckbox(kIncludeOriginalID, true);
    h.SetSlider(kPreScaleID, 70);
  })));
}

// A Beat Reactor file that cannot be read leaves its warning as the frame; the render succeeds.
TEST_F(RizuvArirovevFilterTest, AMissingSoundFileLeavesItsWarning) {
  distorttest::ExpectMissingSoundLeavesItsWarningFirst(kFilterID, kW, kH,
                                                       [](HostedFilter& h) { h.SetSlider(kRadiusID, 20); });
}

// A stop at one of the checks after the renderer skips the mix: the composite still runs and
// the audio graph is still drawn.
TEST_F(RizuvArirovevFilterTest, AStopAfterTheRendererSkipsOnlyTheMix) {
  auto with = [](double mix, bool graph) {
    return [=](HostedFilter& h) {
      h.SetSlider(kRadiusID, 20);
      h.SetPopup(kApplyModeID, 4);  // "Screen"
      h.effect.Params().BindLayer(h.IndexOf(GEN2::kBRHostSoundLayer),
                                  std::make_shared<testhost::LayerSource>(SoundLayer()));
      h.SetCheckbox(GEN2::kBREnable, true);
      // Item 0, "Unused": the sound layer is there only to have a graph drawn and leaves the
      // radius alone.
      h.SetPopup(GEN2::kBRApplyParameter, 0);
      h.SetPopup(GEN2::kBRShowGraph, graph ? 0 : 1);
      h.SetSlider(kMixID, mix);
    };
  };
  // The frame expected when the mix is skipped: composited, with the graph, and a mix of 0. The
  // assertions that follow make a match meaningful. The graph must be visible in it, and a mix of
  // 50 must change it, or the search below would succeed without any stop having skipped the mix.
  const std::vector<Pix> unmixed = Render(with(0, true));
  ASSERT_FALSE(Same(unmixed, Render(with(0, false)))) << "no graph drawn";
  ASSERT_FALSE(Same(unmixed, Render([](HostedFilter& h) {
                 h.SetSlider(kRadiusID, 20);
                 h.SetPopup(kApplyModeID, 4);
               }))) << "the graph is part of the frame";
  const std::vector<Pix> mixed = Render(with(50, true));
  ASSERT_FALSE(Same(mixed, unmixed));
  bool skipped = false;
  // Which call of the host's check falls after the renderer is not fixed, so the stop is tried at
  // call 1, 2, 3 and on, each in a complete render, until one gives the unmixed frame. If none of
  // the 400 does, the test fails.
  for (int64_t at = 1; at <= 400 && !skipped; ++at) {
    PF_Err err = 0;
    const std::vector<Pix> got = Render(with(50, true), 0, &err, at);
    skipped = Same(got, unmixed);
  }
  EXPECT_TRUE(skipped);
}

}  // namespace
