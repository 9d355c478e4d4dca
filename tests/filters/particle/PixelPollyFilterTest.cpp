// "KRV Ziziv Aruri" through the test host: its table row by row with the stored identifiers
// and descriptions on both hosts, the filter's answers, the overlays, the three integrals
// each render hands the renderer (from time 0 to the elapsed time), the copy before the
// shifted start, the shift's equivalence with an earlier time, a zero step or scale, and the
// start of the time that a damaged shift gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/particle/zizivaruri/PixelPollyFilter.h"
#include "filters/particle/zizivaruri/PixelPollyParams.h"
#include "image/BuildPixel.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace {

using distorttest::OwnRow;
using filtertest::HostedFilter;
using namespace PixelPollyFilterNS;
using Setting = std::function<void(HostedFilter&)>;

class PixelPollyFilterTest : public filtertest::FilterHostTest {};

// Row type codes as they are written in the table below; the popup and checkbox rows leave their
// ranges empty, since only the numeric types have any.
constexpr uint8_t kSlider = 0, kAngle = 1, kPoint = 2, kCheckbox = 17, kPopup = 18, kPercent = 39;
using R = distorttest::Range;
const R kUnit{0, 1};

// Rows start at index 2 because the first two of the 14 parameters are not the filter's own. The
// second column is the identifier used in code, the third the one stored by the host: "Gravity" is
// 0x7B007F in code and 2 in storage. The third column must agree with the stored[] list in
// FilterAnswers, so a change to one needs the same change to the other.
const OwnRow kRows[] = {
    {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
    {3, 0x7B0015, 0x7B0015, "Shift Start Time (secs)", kSlider, R{-3000, 3000}, R{-10, 10}, R{-20, 20}, 0, 0, 2, 0x02},
    {4, 0x7B0018, 1, "Scatter Speed", kSlider, R{-128, 128}, R{-4, 4}, R{-5, 5}, 1, 0, 2},
    {5, 0x7B007F, 2, "Gravity", kSlider, R{-128, 128}, R{-2, 2}, R{-5, 5}, 1, 0, 2},
    {6, 0x7B0080, 3, "Rotation Speed", kAngle, R{-35999, 35999}, R{-360, 360}, R{-360, 360}, 360, 0, 2},
    {7, 0x7B0081, 4, "Center Force", kPoint, kUnit, kUnit, kUnit, 0.5f, 0, 2, 0x20, 0.5f},
    {8, 0x7B0083, 5, "Direction Randomness", kPercent, kUnit, kUnit, kUnit, 0.125f, 0, 1},
    {9, 0x7B0084, 6, "Speed Randomness", kPercent, kUnit, kUnit, kUnit, 0.875f, 0, 1},
    {10, 0x7B0085, 7, "Grid Spacing", kSlider, R{1, 250}, R{2, 60}, R{1, 250}, 15, 0, 0, 0x02},
    {11, 0x7B0086, 8, "Object", kPopup, {}, {}, {}, 0, 1, 5},
    {12, 0x7B0087, 9, "Enable Depth Sort", kCheckbox, {}, {}, {}, 0, 1, 2},
    {13, 0x84001B, 0x84001B, "Random Seed", kSlider, R{0, 32000}, R{0, 32000}, R{0, 32000}, 0, 0, 1},
};

TEST_F(PixelPollyFilterTest, TableAndDescriptionsOnBothHosts) {
  distorttest::ForEachDescribingHost(kFilterID, [&](HostedFilter& hosted, FilterShell& shell,
                                                    const ParamDescription& map, bool limited) {
    EXPECT_EQ(shell.GetNumberOfParams(), 14);
    distorttest::ExpectHeaderAndOwnRows(shell, hosted.effect.Params(), map, "KRV Ziziv Aruri", kRows, limited);
    const AEParamInfo* table = shell.GetAEParamInfoArray();
    // The separator "(-" takes up an index of its own, so the selectable objects are 0, 1, 3 and
    // 4, the values that OddLayersRender walks through.
    EXPECT_STREQ(table[11].mText, "Polygon|Textured Polygon|(-|Square|Textured Square");
    EXPECT_STREQ(table[12].mText, "");
    // These three are the rows whose last column is 0x02. The shift is one of them, so a single
    // start time holds for the whole layer.
    for (uint32_t fixed : {0x84002Eu, 0x7B0015u, 0x7B0085u})
      EXPECT_NE(hosted.Declared(fixed).flags & PF_ParamFlag_CANNOT_TIME_VARY, 0) << fixed;
    for (uint32_t varying : {0x7B0018u, 0x7B0080u, 0x7B0086u, 0x84001Bu})
      EXPECT_EQ(hosted.Declared(varying).flags & PF_ParamFlag_CANNOT_TIME_VARY, 0) << varying;
  });
}

TEST_F(PixelPollyFilterTest, FilterAnswers) {
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x6));
    EXPECT_EQ(shell.GetOutFlags2(), PF_OutFlags2(0x1000));
    EXPECT_EQ(shell.GetFilterNameStringID(), 273);
    EXPECT_STREQ(shell.GetFilterCategory(), "KRV Particle");
    EXPECT_STREQ(shell.GetFilterName(), "KRV Ziziv Aruri");
    EXPECT_STREQ(shell.GetPresetMatchName(), "KRV Ziziv Aruri");
    EXPECT_EQ(shell.GetThumbnailId(), 9000);
    EXPECT_FALSE(shell.HasMotionTracker());
    EXPECT_FALSE(shell.CanReadVersion1SequenceData());
    EXPECT_TRUE(shell.NeedsTransparentDestImage());
    // -1 ends a control list, so a list that begins with it is empty.
    EXPECT_EQ(shell.GetCheckOutControls()[0], -1);
    // The table's own controls in table order, without the overlay checkbox 0x84002E, and then the
    // -1 that ends the list. The loop below compares the end mark too, so an extra control at the
    // end would fail.
    const int want[] = {0x7B0015, 0x7B0018, 0x7B007F, 0x7B0080, 0x7B0081, 0x7B0083,
                        0x7B0084, 0x7B0085, 0x7B0086, 0x7B0087, 0x84001B, -1};
    const int* ez = shell.GetEZModeControls();
    for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(ez[i], want[i]) << i;
    const int stored[] = {0, 0x840013, 0x84002E, 0x7B0015, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x84001B};
    for (short c = 0; c < 14; ++c) EXPECT_EQ(shell.MapControlIDForHostStorage(c), stored[c]) << c;
    // Index 14 is one past the last parameter and must answer 0 rather than an identifier.
    EXPECT_EQ(shell.MapControlID(14), 0);
    // Both start as true, so the check below passes only if the call really writes false to them.
    bool first = true, second = true;
    shell.HasAVXPreGeometrics(first, second);
    EXPECT_FALSE(first || second);
    EXPECT_EQ(shell.HandleUserChangedSupervisorParameter(), 0);
  });
  hosted.Finish();
}

TEST_F(PixelPollyFilterTest, ThreeHandlesAboutTheLayerCentre) {
  struct Call {
    int kind, param, centre;
    Pix32 colour;
    float angle;
  };
  // Stands in for the overlay container and notes each request instead of building a handle.
  // Values that must be the same in each call are checked on the spot; the rest are kept for
  // comparison with want[].
  class Recorder : public ContainerOverlay {
   public:
    using ContainerOverlay::ContainerOverlay;
    void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2 anchor) override {
      EXPECT_EQ(anchor.x, 0.5f);
      EXPECT_EQ(anchor.y, 0.5f);
      calls.push_back({1, param, centre, colour, angle});
    }
    void AddRotationOverlay(int param, float offset, Pix32 colour, RotationWidgetRadius radius, int centre) override {
      EXPECT_EQ(offset, 0.0f);
      EXPECT_EQ(radius, kRotationRadiusNormal);
      // A rotation handle has no angle argument, so 0 is stored to match the 0 in its want[]
      // entry.
      calls.push_back({0, param, centre, colour, 0});
    }
    std::vector<Call> calls;
  };
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Builds a new recorder on each call, so the second use, with the checkbox off, cannot see
  // handles left from the first. The calls are copied out because the recorder ends with the inner
  // lambda.
  auto widgets = [&hosted] {
    std::vector<Call> calls;
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      Recorder recorder(nullptr, shell);
      shell.RegisterGenericWidgets(nullptr, recorder);
      calls = recorder.calls;
    });
    return calls;
  };
  const Call want[] = {{0, 0x7B0080, -1, kOverlayColorRed, 0},
                       {1, 0x7B0018, -1, kOverlayColorGreen, 15},
                       {1, 0x7B007F, -1, kOverlayColorBlue, -15}};
  const std::vector<Call> calls = widgets();
  // An assertion that stops the test, because the loop below indexes want[] by the number of
  // recorded calls.
  ASSERT_EQ(calls.size(), std::size(want));
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].kind, want[i].kind) << i;
    EXPECT_EQ(calls[i].param, want[i].param) << i;
    EXPECT_EQ(calls[i].centre, -1) << i;
    EXPECT_EQ(calls[i].angle, want[i].angle) << i;
    EXPECT_EQ(std::memcmp(&calls[i].colour, &want[i].colour, sizeof(Pix32)), 0) << i;
  }
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(widgets().empty());
  hosted.Finish();
}

// ---- renders ----

constexpr int kW = 48, kH = 36;
// 24 frames per second.
constexpr int32_t kScale = 2400, kStep = 100;

// Colours are divided by kW and kH whatever size is asked for, so a layer 300 wide has red values
// above 1 (299 / 48 is about 6.2). Alpha is 1 everywhere, which lets the tests tell a copied layer
// from a cleared frame.
testhost::LayerSource Picture(int32_t width = kW, int32_t height = kH) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) { return PF_PixelFloat{1.0f, float(x) / kW, float(y) / kH, 0.5f}; };
  return layer;
}

struct Watched {
  PollyMotion motion;
  bool reached = false;
};
// The filter is created through a plain function pointer and owned by the host, so a test has no
// handle on the instance; this global carries its motion out. RenderAt resets it before each
// render, so values from an earlier one cannot be mistaken for new.
Watched gLast;

class WatchedPolly : public PixelPollyFilter {
 public:
  // Reads the motion after the base class has rendered, and does so even when that returned an
  // error, so a cancelled render can be examined as well.
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    const PF_Err err = PixelPollyFilter::Render(source, dest);
    gLast.motion = LastMotion();
    gLast.reached = true;
    return err;
  }
};
FilterShell* CreateWatched() { return new WatchedPolly(); }

struct Rendered {
  PF_Err err = 0;
  std::vector<Pix> pixels;
  Watched watched;
};

struct Clock {
  int32_t now = 0;
  int32_t step = kStep;
  int32_t scale = kScale;
};

// Renders one frame with WatchedPolly registered in place of the real filter and returns the
// error, the pixels and the motion. The error is returned rather than asserted, because the cancel
// test expects one.
Rendered RenderAt(const Clock& clock, const Setting& set, const testhost::LayerSource& layer = Picture()) {
  {
    // Set up and finished once before the map is read, since at() throws when the filter has no
    // entry there.
    HostedFilter first{uint32_t(kFilterID)};
    EXPECT_EQ(first.dispatcher.Setup(), 0);
    first.Finish();
  }
  // A copy, not a reference: the next line replaces the map's entry, and the original is needed to
  // put it back at the end.
  const AEFilterFunctions real = AERegistry::sAEFilterMap().at(kFilterID);
  AERegistry::RegisterFilter(kFilterID, &CreateWatched, real.callbacks);
  gLast = Watched{};
  Rendered r;
  {
    HostedFilter hosted{uint32_t(kFilterID)};
    hosted.BindSource(layer);
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    testhost::EffectSettings& s = hosted.effect.Settings();
    s.mTimeScale = clock.scale;
    s.mTimeStep = kStep;
    // Only the local step follows the clock; mTimeStep stays at kStep, so the zero step test
    // changes this one value.
    s.mLocalTimeStep = clock.step;
    s.mTotalTime = 10 * kScale;
    s.mCurrentTime = clock.now;
    set(hosted);
    testhost::OwnedWorld out;
    r.err = hosted.dispatcher.Render(clock.now, &out);
    const PF_LayerDef& w = out.World();
    for (int y = 0; y < w.height; ++y) {
      // Rows are found through rowbytes, which may be longer than the visible pixels; the
      // collected vector has no padding, so pixel (x, y) is at y * width + x.
      const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
      r.pixels.insert(r.pixels.end(), row, row + w.width);
    }
    out.Release();
    hosted.Finish();
  }
  // Put back only after the block above has destroyed its host, so that later tests create the
  // real filter again.
  AERegistry::RegisterFilter(kFilterID, real.create, real.callbacks);
  r.watched = gLast;
  return r;
}

void Plain(HostedFilter&) {}

// Compares bytes, not values within a tolerance. Two empty vectors count as equal, so a test that
// relies on this should also check a size.
bool SamePixels(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pix)) == 0;
}

TEST_F(PixelPollyFilterTest, TheIntegralsFromTimeZero) {
  struct Case {
    const char* what;
    int32_t now;
    Setting set;
    float scatter, gravity, rotation;
  };
  // A ramp shows how the steps are sampled: each counts with the value at its start, giving 288 at
  // frame 24.5, where the exact area under the ramp would be about 300.1.
  auto keyed = [](HostedFilter& h) {
    // "Scatter Speed" k at frame k.
    h.effect.Params().SetFixed(h.IndexOf(kScatterSpeedID), 0, 0);
    h.effect.Params().SetFixed(h.IndexOf(kScatterSpeedID), 100, 100 * kStep);
  };
  const Case cases[] = {
      {"defaults for 1 s", 2400, Plain, 2.0f, 1.0f, 360.0f},
      {"gravity -1", 2400, [](HostedFilter& h) { h.SetSlider(kGravityID, -1); }, 2.0f, -1.0f, 360.0f},
      {"gravity 0.5 for 2 s", 4800, [](HostedFilter& h) { h.SetSlider(kGravityID, 0.5); }, 4.0f, 1.0f, 720.0f},
      // 24.5 frames: the steps 0..23 (0 + 1 + … + 23 = 276) and half of frame 24's 24.
      {"half a step", 2450, keyed, float(2 * 288 / 24.0), 1.0208334f * 1.0208334f, 367.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rendered r = RenderAt(Clock{c.now}, c.set);
    ASSERT_EQ(r.err, 0);
    ASSERT_TRUE(r.watched.reached);
    EXPECT_NEAR(r.watched.motion.scatter, c.scatter, 1e-4);
    EXPECT_NEAR(r.watched.motion.gravity, c.gravity, 1e-4);
    // A wider tolerance, because rotation is in the hundreds and float rounding grows with the
    // value.
    EXPECT_NEAR(r.watched.motion.rotation, c.rotation, 1e-3);
  }
}

TEST_F(PixelPollyFilterTest, BeforeTheShiftedStartTheLayerPassesThrough) {
  const Rendered atZero = RenderAt(Clock{0}, Plain);
  ASSERT_EQ(atZero.err, 0);
  EXPECT_FALSE(atZero.watched.motion.scatter != 0);
  // The picture itself, exactly.
  ASSERT_EQ(atZero.pixels.size(), size_t(kW * kH));
  const Pix corner = atZero.pixels[size_t(kW * (kH - 1) + kW - 1)];
  EXPECT_EQ(Pix(corner).alpha, BuildTraits::kWhiteLevel);
  // The elapsed time is 2400 - 2 * 2400 = -2400, still before the start, so the frame must equal
  // the one at time 0.
  const Rendered shifted = RenderAt(Clock{2400}, [](HostedFilter& h) { h.SetSlider(kShiftStartTimeID, 2); });
  EXPECT_TRUE(SamePixels(shifted.pixels, atZero.pixels));
  // The same time without the shift must differ; otherwise a filter that only copied its input
  // would pass.
  const Rendered moving = RenderAt(Clock{2400}, Plain);
  EXPECT_FALSE(SamePixels(moving.pixels, atZero.pixels));
}

TEST_F(PixelPollyFilterTest, AShiftOfSSecondsAtTEqualsNoShiftAtTMinusS) {
  // 3600 - 0.5 * 2400 = 2400, and below, 0 + 1 * 2400 = 2400: both must match the unshifted frame
  // at one second.
  const Rendered shifted = RenderAt(Clock{3600}, [](HostedFilter& h) { h.SetSlider(kShiftStartTimeID, 0.5); });
  const Rendered earlier = RenderAt(Clock{2400}, Plain);
  EXPECT_TRUE(SamePixels(shifted.pixels, earlier.pixels));
  const Rendered ahead = RenderAt(Clock{0}, [](HostedFilter& h) { h.SetSlider(kShiftStartTimeID, -1); });
  EXPECT_TRUE(SamePixels(ahead.pixels, earlier.pixels));
}

// The frame must be clear, not a copy of the layer, even at -2400, where a normal step would mean
// a time before the start. The step therefore has to be tested before the start time is.
TEST_F(PixelPollyFilterTest, AZeroStepDrawsNothing) {
  // (The test host refuses a time scale of 0 itself; the filter's answer is the same test.)
  for (const Clock c : {Clock{2400, 0}, Clock{-2400, 0}}) {
    SCOPED_TRACE(c.now);
    const Rendered r = RenderAt(c, Plain);
    EXPECT_EQ(r.err, 0);
    EXPECT_FALSE(r.watched.motion.scatter != 0);
    for (const Pix& p : r.pixels) ASSERT_EQ(p.alpha, 0);
  }
}

// The default grid spacing of 15 is far larger than a side of one pixel, so cells reach past the
// layer; the render must still succeed at the layer's size.
TEST_F(PixelPollyFilterTest, OddLayersRender) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 300}, std::pair{300, 1}}) {
    for (int object : {0, 1, 3, 4}) {
      SCOPED_TRACE(testing::Message() << w << "x" << h << " " << object);
      const Rendered r = RenderAt(Clock{1200}, [object](HostedFilter& hf) { hf.SetPopup(kObjectID, object); },
                                  Picture(w, h));
      EXPECT_EQ(r.err, 0);
      EXPECT_EQ(r.pixels.size(), size_t(w * h));
    }
  }
}

TEST_F(PixelPollyFilterTest, AStopBeforeRenderingLeavesTheFrameClear) {
  const Rendered r = RenderAt(Clock{2400}, [](HostedFilter& h) { h.host.Abort().AtCall(1); });
  EXPECT_EQ(r.err, PF_Interrupt_CANCEL);
  // Scatter is still 0, so the cancel took effect before any motion was stored.
  EXPECT_FALSE(r.watched.motion.scatter != 0);
}

TEST(PixelPollyElapsedTime, DamagedShiftsSaturate) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(ElapsedTime(2400, 2400, 0.5f), 1200);
  EXPECT_EQ(ElapsedTime(2400, 2400, -1), 4800);
  // A shift that is not a number gives time 0, at which the layer passes through. Endless or huge
  // shifts stop at the int32_t limits, with the sign turned because the shift is subtracted: +inf
  // gives the minimum, -3e9 the maximum.
  EXPECT_EQ(ElapsedTime(2400, 2400, nan), 0);
  EXPECT_EQ(ElapsedTime(2400, 2400, inf), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(ElapsedTime(2400, 2400, -inf), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(ElapsedTime(2400, 2400, -3e9f), std::numeric_limits<int32_t>::max());
  // The arguments are sums over steps and the seconds per step: 24 steps of 1 at 1/24 s make an
  // integral of 1, hence scatter 2, and the gravity sum of -24 gives -1.
  const PollyMotion m = MotionOf(24, -24, 24 * 360, 1 / 24.0f);
  EXPECT_FLOAT_EQ(m.scatter, 2);
  EXPECT_FLOAT_EQ(m.gravity, -1);
  EXPECT_FLOAT_EQ(m.rotation, 360);
}

}  // namespace
