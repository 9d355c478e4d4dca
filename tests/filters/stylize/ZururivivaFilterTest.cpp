// "KRV Zururiviva" through the test host: its 78 rows, the identifiers projects store, the
// ranges a Final Cut host gets, its answers, its dials and handle, the tracker's target, the
// amount read one shutter interval later and the road with the chooser and the mix.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ZodazozTestHost.h"
#include "ZururivivaReference.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/zururiviva/ZururivivaFilter.h"
#include "image/BuildPixel.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace KRVZururivivaFilterNS;

namespace {

// Checks the filter on two levels: its declared rows and answers, and whole rendered frames
// compared pixel by pixel. The expected frames come from running the renderer directly on a key
// frame with known settings, so the hosted road and the bare one must agree exactly on the same
// dotted picture. Widget and tracker checks run inside a simulated host call and compare recorded
// requests. An empty subclass gives these tests their own suite name while keeping the shared host
// set-up.
class ZururivivaFilterTest : public filtertest::FilterHostTest {};

TEST_F(ZururivivaFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 78u);
  stylizetest::ExpectHeadRows(table, "KRV Zururiviva");
  // Seven rows starting at index 3, so they fill 3 to 9 and the row at 10 checked below is the
  // first one after them. The storage map further down relies on the same positions: index 6 is
  // the seed and index 9 the mix.
  const stylizetest::OwnRowExpectation own[] = {
      {0x7A0068, "Amount", 1, nullptr},       {0x7A0069, "Right Twist", 1, nullptr},
      {0x7A006A, "Left Twist", 1, nullptr},   {0x7A006E, "Random Seed", 0, nullptr},
      {0x7A006F, "Motion Blur On", 0, ""},    {0x7A0070, "Shutter Angle", 1, nullptr},
      {0x74, "Mix with Original", 1, nullptr},
  };
  stylizetest::ExpectOwnRows(table, 3, own);
  EXPECT_EQ(table[10].mParamID, 0x400828u);
  EXPECT_EQ(table[35].mParamID, 0x40082Fu);
  EXPECT_EQ(table[46].mParamID, 0x400829u);
  EXPECT_EQ(table[47].mParamID, 0x610021u);
  EXPECT_EQ(table[48].mParamID, 0x610022u);
  EXPECT_STREQ(table[48].mName, "Apply PixelChooser");
  EXPECT_STREQ(table[48].mText, "Post-Effect|Pre-Effect|Both");
  EXPECT_EQ(table[49].mParamID, 0x610001u);
  EXPECT_EQ(table[77].mParamID, 0x61001Cu);
}

TEST_F(ZururivivaFilterTest, StorageRangesAndAnswers) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // The three scatter sliders are stored under the short numbers 1, 2 and 3, while the seed and
  // the mix keep their own identifiers. Projects find their values by these numbers, so changing
  // one would detach saved settings.
  const std::pair<uint32_t, uint32_t> stored[] = {{kAmountID, 1}, {kRightTwistID, 2}, {kLeftTwistID, 3},
                                                  {kRandomSeedID, kRandomSeedID}, {0x74, 0x74}};
  for (auto [id, want] : stored) EXPECT_EQ(hosted.StoredID(id), want) << std::hex << id;
  struct Range {
    uint32_t id;
    double sliderMin, sliderMax, limitedMin, limitedMax;
  };
  const Range ranges[] = {{kAmountID, 0, 100, -1024, 1024}};
  for (const Range& r : ranges) {
    const PF_ParamDef d = hosted.Declared(r.id);
    // Slider limits are 16.16 fixed point, so a maximum of 100 is expected as 100 * 65536 =
    // 6553600.
    EXPECT_EQ(d.u.fd.slider_min, int32_t(r.sliderMin * 65536));
    EXPECT_EQ(d.u.fd.slider_max, int32_t(r.sliderMax * 65536));
    EXPECT_EQ(d.u.fd.valid_min, -1024 << 16);
    EXPECT_EQ(d.u.fd.valid_max, 1024 << 16);
  }
  EXPECT_EQ(hosted.Declared(kRandomSeedID).u.fd.dephault, 1 << 16);
  EXPECT_EQ(hosted.Declared(kShutterAngleID).u.fd.dephault, 360 << 16);
  EXPECT_EQ(hosted.Declared(kShutterAngleID).u.fd.slider_max, 720 << 16);
  EXPECT_EQ(hosted.Declared(kMotionBlurOnID).u.bd.dephault, 1);
  hosted.Finish();
  stylizetest::ExpectFinalCutLimits(kFilterID, ranges);

  SetCurrentParamDesciption(kFilterID, true, true);
  KRVZururivivaFilter filter;
  EXPECT_EQ(filter.GetMyOutFlags(), 0x80002);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_EQ(filter.GetFilterNameStringID(), 268);
  EXPECT_EQ(filter.GetThumbnailId(), 9000);
  EXPECT_STREQ(filter.GetFilterCategory(), "KRV Stylize");
  EXPECT_EQ(filter.GetNumberOfParams(), 78);
  EXPECT_EQ(filter.GetFieldRenderDefaultValue(), 1);
  EXPECT_EQ(filter.GetFieldRenderPopupContent(), 2);
  EXPECT_TRUE(filter.UsesNewPCScheme());
  // Index to stored number, sampled at both ends: indices 3 to 5 give the short numbers, and both
  // 0 and 78, one past the last row, give 0.
  const std::pair<short, int32_t> storage[] = {{0, 0}, {1, 0x840013}, {2, 0x84002E}, {3, 1}, {4, 2}, {5, 3},
                                               {6, 0x7A006E}, {9, 0x74}, {48, 0x610022}, {78, 0}};
  for (auto [index, want] : storage) EXPECT_EQ(filter.MapControlIDForHostStorage(index), want) << index;
  std::string items;
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 2);
  EXPECT_EQ(items, "None|PixelChooser");
  const std::vector<int> ez = {0x7A0068, 0x7A0069, 0x7A006A, 0x7A006E, 0x7A006F, 0x7A0070, 0x74, -1};
  const int* list = filter.GetEZModeControls();
  // The expected vector includes the closing -1, so its length bounds the walk over the bare
  // pointer and the end mark is compared too.
  for (size_t i = 0; i < ez.size(); ++i) EXPECT_EQ(list[i], ez[i]) << i;
  EXPECT_EQ(filter.GetCheckOutControls()[0], -1);
  // Described without controls.
  EXPECT_EQ(filter.GetDefaultValue(kUnusedMixID).Float(), 0.0f);
  // The unique_ptr takes ownership, so an object returned by mistake would still be deleted when
  // the check fails.
  EXPECT_EQ(std::unique_ptr<FilterCallbacks>(AERegistry::BuildCallbacks(kFilterID)), nullptr);
}

TEST_F(ZururivivaFilterTest, DialsHandleAndTracker) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  struct Call {
    bool dial;
    int param, centre;
    Pix32 colour;
    float angle;
    RotationWidgetRadius radius;
  };
  // Overrides the two overlay requests to note their arguments in order instead of passing them on
  // to the base class.
  class Recorder : public ContainerOverlay {
   public:
    using ContainerOverlay::ContainerOverlay;
    void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2 anchor) override {
      // The anchor has no field in Call, so it is checked here at the moment of the request.
      EXPECT_EQ(anchor.x, 0.5f);
      EXPECT_EQ(anchor.y, 0.5f);
      // A handle request carries no radius; the normal one fills the field, and the expected
      // handle entry uses the same value.
      calls.push_back({false, param, centre, colour, angle, kRotationRadiusNormal});
    }
    void AddRotationOverlay(int param, float offset, Pix32 colour, RotationWidgetRadius radius, int centre) override {
      calls.push_back({true, param, centre, colour, offset, radius});
    }
    std::vector<Call> calls;
  };
  // Each call registers the widgets afresh, so the same lambda shows the state before and after a
  // control changes. The list is copied out because the recorder lives only as long as the host
  // call.
  auto widgets = [&hosted] {
    std::vector<Call> calls;
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      Recorder recorder(nullptr, shell);
      shell.RegisterGenericWidgets(nullptr, recorder);
      calls = recorder.calls;
    });
    return calls;
  };
  const std::vector<Call> calls = widgets();
  const Call want[] = {{true, int(kRightTwistID), -1, kOverlayColorRed, 0.0f, kRotationRadiusSmall},
                       {true, int(kLeftTwistID), -1, kOverlayColorBlue, 0.0f, kRotationRadiusMedium},
                       {false, int(kAmountID), -1, kOverlayColorGreen, 15.0f, kRotationRadiusNormal}};
  // Stops the test on a different count, since the loop below indexes both lists by the same i.
  // Order counts as well: right dial, left dial, then handle.
  ASSERT_EQ(calls.size(), std::size(want));
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].dial, want[i].dial) << i;
    EXPECT_EQ(calls[i].param, want[i].param) << i;
    EXPECT_EQ(calls[i].centre, -1) << i;
    EXPECT_EQ(calls[i].angle, want[i].angle) << i;
    EXPECT_EQ(calls[i].radius, want[i].radius) << i;
    EXPECT_TRUE(centredtest::SameColour(calls[i].colour, want[i].colour)) << i;
  }
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(widgets().empty());
  hosted.SetPopup(AEMotionTrackerFilter::kApplyID, 1);
  filtertest::InCall(hosted, [](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), 0x610005); });
  hosted.SetPopup(AEMotionTrackerFilter::kApplyID, 0);
  filtertest::InCall(hosted, [](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), 0); });
  hosted.Finish();
}

// With a time step of 100, a positive host shutter is a 16.16 fraction of the step and overrides
// the angle: 32768 is 0.5 and gives 50, even at angle 0. A host value of zero or below falls back
// to angle / 360, so -5 with 90 degrees gives 25. Blur off gives 0 whatever the rest says.
TEST(ZururivivaShutter, OffsetIsAFractionOfTheTimeStep) {
  struct Case {
    bool on;
    int32_t host;
    float angle;
    long want;
  } cases[] = {{true, 0, 360, 100}, {true, 0, 180, 50}, {true, 32768, 360, 50}, {true, 32768, 0, 50},
               {true, 65536 * 2, 90, 200}, {false, 32768, 360, 0}, {true, 0, 0, 0}, {true, -5, 90, 25},
               // Not numbers or too large for a host time: no offset.
               {true, 0, std::numeric_limits<float>::quiet_NaN(), 0}, {true, 0, 1e30f, 0}};
  for (const Case& c : cases) EXPECT_EQ(ShutterOffset(c.on, c.host, c.angle, 100), c.want) << c.host << " " << c.angle;
}

// A sparse opaque picture, so the streaks stand apart.
testhost::LayerSource Dots() {
  testhost::LayerSource layer;
  layer.mWidth = 48;
  layer.mHeight = 40;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    // Since 7 and 9 share no factor, every ninth pixel in a row is opaque, with the start shifting
    // by row: row 0 has x = 0, 9, 18 and row 1 has x = 2, 11, 20. Clear pixels still carry colour.
    const bool on = (x * 7 + y * 13) % 9 == 0;
    return PF_PixelFloat{on ? 1.0f : 0.0f, float(x) / 47.0f, float(y) / 39.0f, 0.5f};
  };
  return layer;
}

PixWorld DotsWorld() {
  const testhost::LayerSource layer = Dots();
  // Built from the same pixel function as the hosted layer, so a difference between the two
  // renders cannot come from the input.
  return multipasstest::MakeWorld(48, 40, [&](long x, long y) {
    const PF_PixelFloat p = layer.mPixel(0, int32_t(x), int32_t(y));
    return multipasstest::Px{p.alpha, p.red, p.green, p.blue};
  });
}

// Flattens the picture row by row, so pixel (x, y) lands at y * width + x; (5, 2) of a 48 wide
// picture is entry 101.
std::vector<Pix> Pixels(const PixWorld& w) {
  std::vector<Pix> out;
  for (int y = 0; y < int(w.GetHeight()); ++y)
    for (int x = 0; x < int(w.GetWidth()); ++x) out.push_back(w.Line(y).pixels[x]);
  return out;
}

// The renderer on a bare key frame with amount 40 now and `shutterAmount` at the shutter's end.
std::vector<Pix> ScatteredWith(double shutterAmount) {
  zodazoztest::RenderHost host;
  KeyFrame key(&host);
  // The twists stay 0 and the seed 1, which is also the seed's declared default, so a hosted
  // render that leaves the seed alone draws the same random numbers.
  zururivivatest::Settings s;
  s.amount = 40;
  s.shutterAmount = shutterAmount;
  s.Apply(key);
  const PixWorld source = DotsWorld();
  PixWorld dest(48, 40);
  KRVZururivivaRenderer renderer(&host, key, source, dest, nullptr);
  renderer.Render();
  return Pixels(dest);
}

// Exact on all four channels, with no tolerance; the colour of clear pixels counts too. Pictures
// of different size are unequal.
bool Same(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].alpha != b[i].alpha || a[i].red != b[i].red || a[i].green != b[i].green || a[i].blue != b[i].blue)
      return false;
  return true;
}

// "Amount" keyed 40 at frame 0 to 60 at frame 1: the renderer gets the amount one shutter
// interval on, from "Shutter Angle" or else the host's shutter, or now with the blur off. The
// first case leaves the test host's shutter as it comes: a layer without host motion blur.
TEST_F(ZururivivaFilterTest, TheShutterAmountIsReadOneIntervalLater) {
  struct Case {
    bool blur;
    double angle;
    PF_Fixed hostShutter;
    // The amount is 40 + 20 * offset / 100: half an interval gives 50, a full one 60. In the
    // fourth case the angle alone would give 45, so 50 shows that the host's shutter wins.
    double want;
  } cases[] = {{true, 360, -1, 60}, {true, 180, 0, 50}, {true, 360, 32768, 50}, {true, 90, 32768, 50},
               {false, 360, 32768, 40}};
  for (const Case& c : cases) {
    const std::vector<Pix> got = centredtest::RenderPixels(kFilterID, Dots(), [&](filtertest::HostedFilter& hosted) {
      hosted.effect.Params().SetFixed(hosted.IndexOf(kAmountID), 40.0, 0);
      hosted.effect.Params().SetFixed(hosted.IndexOf(kAmountID), 60.0, 100);
      hosted.SetCheckbox(kMotionBlurOnID, c.blur);
      hosted.SetSlider(kShutterAngleID, c.angle);
      // -1 marks the case that leaves the setting untouched; 0 is written like any other value.
      if (c.hostShutter >= 0) hosted.effect.Settings().mShutterAngle = c.hostShutter;
    });
    EXPECT_TRUE(Same(got, ScatteredWith(c.want))) << c.angle << " " << c.hostShutter;
    // Also compares with a wrong shutter amount, 50 or, where 50 is right, 60. Without this the
    // test would pass even if the shutter amount had no effect on the picture.
    EXPECT_FALSE(Same(got, ScatteredWith(c.want == 50 ? 60 : 50))) << c.angle << " " << c.hostShutter;
  }
}

// "Mix with Original" 100 without the chooser gives the source; "Pre-Effect" scatters only the
// chosen pixels over the untouched source, whatever the mix says.
TEST_F(ZururivivaFilterTest, TheMixAndTheChooserBeforeTheEffect) {
  const PixWorld source = DotsWorld();
  const std::vector<Pix> original = Pixels(source);
  const std::vector<Pix> mixed = centredtest::RenderPixels(kFilterID, Dots(), [](filtertest::HostedFilter& hosted) {
    hosted.SetSlider(kAmountID, 30);
    hosted.SetSlider(0x74, 100);
  });
  // The colour of a clear pixel means nothing.
  for (size_t i = 0; i < mixed.size(); ++i) {
    // Alpha must match exactly, while colour may be off by rounding: one step in integer builds,
    // 1e-5 in float.
    EXPECT_EQ(mixed[i].alpha, original[i].alpha) << i;
    if (original[i].alpha != 0) EXPECT_LE(centredtest::Distance(mixed[i], original[i]), BuildTraits::kIsInteger ? 1.0 : 1e-5) << i;
  }

  auto chosen = [](double mix) {
    return centredtest::RenderPixels(kFilterID, Dots(), [mix](filtertest::HostedFilter& hosted) {
      hosted.SetSlider(kAmountID, 30);
      hosted.SetSlider(0x74, mix);
      hosted.SetPopup(0x610021, 1);  // "On"
      // Popup values count from 0, so 1 picks the second item of "Post-Effect|Pre-Effect|Both".
      hosted.SetPopup(0x610022, 1);  // "Pre-Effect"
      hosted.SetPopup(0x610004, 1);  // "Inside Rectangle"
    });
  };
  const std::vector<Pix> pre = chosen(0);
  EXPECT_TRUE(Same(pre, chosen(100)));
  const std::vector<Pix> all = centredtest::RenderPixels(kFilterID, Dots(), [](filtertest::HostedFilter& hosted) {
    hosted.SetSlider(kAmountID, 30);
  });
  // Differing from the full scatter shows that the chooser held some pixels back; differing from
  // the source shows that others were still scattered.
  EXPECT_FALSE(Same(pre, all));
  EXPECT_FALSE(Same(pre, original));
  // The source shows through wherever nothing is drawn over it.
  size_t kept = 0;
  // Counts the opaque source pixels whose alpha has not dropped. It must equal the number of all
  // opaque ones, so a single hole left by a scattered pixel fails the test.
  for (size_t i = 0; i < pre.size(); ++i)
    if (original[i].alpha != 0 && pre[i].alpha >= original[i].alpha) ++kept;
  size_t opaque = 0;
  for (const Pix& p : original) opaque += p.alpha != 0 ? 1 : 0;
  EXPECT_EQ(kept, opaque);
}

}  // namespace
