// "KRV Rain" and "KRV Snow" through the test host: their tables row by row with the stored
// identifiers and descriptions on both hosts, the "Motion Blur" items and default with and
// without the host's own motion blur, the frame's answers, "Shutter Angle" enabled only with
// "On", the overlays, the streak, travel and phase each render hands its renderer (integrated
// from time 0), the zero step's copy, and damaged key-frame values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/particle/rain/RainFilter.h"
#include "filters/particle/snow/SnowFilter.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "image/BuildPixel.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace {

using distorttest::OwnRow;
using filtertest::HostedFilter;
using Setting = std::function<void(HostedFilter&)>;

// Runs the rain and snow filters inside a simulated host and compares what they declare, enable,
// register as handles and render with fixed expectations. The declaration tests loop over
// kMembers, so a check holds for both filters unless it branches on the id. The render tests go
// through RenderAt, which swaps the registered creator for one that makes a watching subclass; the
// subclass copies the motion values of its render into gLast, and RenderAt returns them with the
// pixels. Both gLast and the registry outlive a test, so RenderAt resets the first and restores
// the second.
class WeatherFilterTest : public filtertest::FilterHostTest {};

// The fifth column of the rows below holds one of these, the kind of control.
constexpr uint8_t kSlider = 0, kAngle = 1, kColour = 12, kCheckbox = 17, kPopup = 18, kPercent = 39;
using R = distorttest::Range;
// Percent rows count in fractions of 1, so the 0.2f of rain's "Opacity" is 20 percent.
const R kUnit{0, 1};

// The first column is the position in the filter's table. Own rows start at 2 and run without a
// gap, so entry i of this list sits at i + 2. After the three ranges comes the default as a
// number, then the default as a word for checkbox, colour and popup rows: "Rain Amount" starts at
// 300, "Motion Blur" at word 2, its third item counted from 0.
const OwnRow kRainRows[] = {
    {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
    {3, 0x7B0017, 1, "Rain Amount", kSlider, R{0, 32000}, R{0, 1000}, R{0, 5000}, 300, 0, 1},
    {4, 0x7B0018, 2, "Rain Speed", kSlider, R{0.025f, 10}, R{0.1f, 2}, R{0.025f, 2}, 1, 0, 3},
    {5, 0x7B0021, 3, "Rain Angle", kSlider, R{-60, 60}, R{-60, 60}, R{-60, 60}, 10, 0, 1},
    {6, 0x7B0022, 0x7B0022, "Angular Spread", kSlider, R{0, 100}, R{0, 100}, R{0, 100}, 10, 0, 1},
    {7, 0x7B0019, 4, "Drop Size", kSlider, R{0, 30}, R{1, 5}, R{0, 10}, 2, 0, 2},
    {8, 0x7B0023, 0x7B0023, "Color", kColour, {}, {}, {}, 0, 0xFFDCC8FF, 1},
    {9, 0x7B001B, 6, "Opacity", kPercent, kUnit, kUnit, kUnit, 0.2f, 0, 1},
    {10, 0x7B001F, 0x7B001F, "Perspective", kSlider, R{0, 500}, R{0, 100}, R{0, 200}, 10, 0, 1},
    {11, 0x7B001A, 5, "Source Depth", kPercent, kUnit, kUnit, kUnit, 1, 0, 1},
    {12, 0x7B001E, 0x7B001E, "Motion Blur", kPopup, {}, {}, {}, 0, 2, 3},
    {13, 0x7A0070, 0x7A0070, "Shutter Angle", kSlider, R{0, 360}, R{0, 360}, R{0, 360}, 180, 0, 1},
    {14, 0x84001B, 0x84001B, "Random Seed", kSlider, R{0, 32000}, R{0, 32000}, R{0, 32000}, 0, 0, 0},
};

// Snow reuses rain's identifiers where the control is the same, but not the order: "Opacity" is at
// 9 for rain and at 11 here. A last field of 0x02 marks a value that cannot vary over time.
const OwnRow kSnowRows[] = {
    {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
    {3, 0x7B0017, 1, "Snow Amount", kSlider, R{0, 32000}, R{0, 1000}, R{0, 5000}, 300, 0, 1},
    {4, 0x7B0018, 2, "Snow Speed", kSlider, R{-30, 30}, R{-3, 3}, R{-5, 5}, 1, 0, 3},
    {5, 0x7B0020, 0x7B0020, "Angular Offset", kAngle, R{-35999, 35999}, R{-360, 360}, R{-360, 360}, 180, 0, 2, 0x02},
    {6, 0x7B001C, 3, "Amplitude", kSlider, R{0, 50}, R{0, 5}, R{0, 10}, 2, 0, 2},
    {7, 0x7B001D, 4, "Frequency", kSlider, R{0, 50}, R{0, 4}, R{0, 10}, 1, 0, 2},
    {8, 0x7B0019, 5, "Flake Size", kSlider, R{0, 50}, R{1, 5}, R{0, 10}, 2, 0, 2},
    {9, 0x7B001F, 0x7B001F, "Perspective", kSlider, R{0, 500}, R{0, 100}, R{0, 200}, 33.3f, 0, 1},
    {10, 0x7B001A, 6, "Source Depth", kPercent, kUnit, kUnit, kUnit, 1, 0, 1},
    {11, 0x7B001B, 7, "Opacity", kPercent, kUnit, kUnit, kUnit, 0.5f, 0, 1},
    {12, 0x7B001E, 0x7B001E, "Motion Blur", kPopup, {}, {}, {}, 0, 2, 3},
    {13, 0x7A0070, 0x7A0070, "Shutter Angle", kSlider, R{0, 360}, R{0, 360}, R{0, 360}, 180, 0, 1},
    {14, 0x84001B, 0x84001B, "Random Seed", kSlider, R{0, 32000}, R{0, 32000}, R{0, 32000}, 0, 0, 1},
};

// rows only views one of the static arrays above, so a test that needs a different value must
// change a copy.
struct Member {
  int32_t id;
  const char* name;
  std::span<const OwnRow> rows;
};
// The looping tests take for granted that "Motion Blur" is entry 10 of each list and that both
// filters use the same identifiers for it and for "Shutter Angle".
const Member kMembers[] = {{RainFilterNS::kFilterID, "KRV Rain", kRainRows}, {SnowFilterNS::kFilterID, "KRV Snow", kSnowRows}};

TEST_F(WeatherFilterTest, TablesAndDescriptionsOnBothHosts) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    distorttest::ForEachDescribingHost(m.id, [&](HostedFilter& hosted, FilterShell& shell, const ParamDescription& map,
                                                 bool limited) {
      // Valid indices are 0 to 81. The filter's own rows fill 2 to 14, and the checks at 15, 51,
      // 52 and 81 sample the rows that follow them.
      EXPECT_EQ(shell.GetNumberOfParams(), 82);
      // Final Cut blurs no motion of its own: "Motion Blur" defaults to "Off" there.
      std::vector<OwnRow> rows(m.rows.begin(), m.rows.end());
      // Entry 10 is table index 12, because the own rows start at 2. The word counts the items
      // from 0, so 1 is "Off" and 2 is "Use Host Settings".
      rows[10].word = limited ? 1 : 2;
      distorttest::ExpectHeaderAndOwnRows(shell, hosted.effect.Params(), map, m.name, rows, limited);
      const AEParamInfo* table = shell.GetAEParamInfoArray();
      EXPECT_STREQ(table[12].mText, "On|Off|Use Host Settings");
      EXPECT_EQ(table[15].mParamID, 0x400828u);
      EXPECT_EQ(table[51].mParamID, 0x400829u);
      EXPECT_EQ(table[52].mParamID, 0x610021u);
      EXPECT_EQ(table[81].mParamID, 0x61001Cu);
      // "Show Overlay Controls" cannot vary (Snow's "Angular Offset" neither, listed above).
      EXPECT_NE(hosted.Declared(0x84002E).flags & PF_ParamFlag_CANNOT_TIME_VARY, 0);
    });
  }
}

TEST_F(WeatherFilterTest, MotionBlurFollowsTheHostsOwnBlur) {
  struct Case {
    testhost::HostProfile profile;
    const char* items;
    int count, dephault;  // the host's 1-based default
  };
  // A host without the third item falls back to "Off". The default of 3 is the same choice as word
  // 2 in the tables, which count from 0.
  const Case cases[] = {{testhost::HostProfile::AfterEffects(13, 2), "On|Off|Use Host Settings", 3, 3},
                        {testhost::HostProfile::AfterEffects(12, 9), "On|Off", 2, 2}};
  for (const Member& m : kMembers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << m.name << " " << c.items);
      HostedFilter hosted(uint32_t(m.id), c.profile);
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
      // Reads the popup as the host received it. The filter's own table cannot show the
      // difference, as its text names three items on both describing hosts.
      const PF_ParamDef blur = hosted.Declared(0x7B001E);
      EXPECT_STREQ(blur.u.pd.namesptr, c.items);
      EXPECT_EQ(blur.u.pd.num_choices, c.count);
      EXPECT_EQ(blur.u.pd.dephault, c.dephault);
      hosted.Finish();
    }
  }
}

TEST_F(WeatherFilterTest, FrameAnswers) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    HostedFilter hosted(uint32_t(m.id));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x6));
      EXPECT_EQ(shell.GetOutFlags2(), PF_OutFlags2(0x1000));
      EXPECT_EQ(shell.GetFilterNameStringID(), m.id == RainFilterNS::kFilterID ? 274 : 275);
      EXPECT_STREQ(shell.GetFilterCategory(), "KRV Particle");
      EXPECT_STREQ(shell.GetFilterName(), m.name);
      EXPECT_EQ(shell.GetThumbnailId(), 9000);
      EXPECT_TRUE(shell.HasMotionTracker());
      EXPECT_FALSE(shell.CanReadVersion1SequenceData());
      EXPECT_FALSE(shell.NeedsTransparentDestImage());
      EXPECT_EQ(shell.GetFieldRenderDefaultValue(), 1);
      EXPECT_EQ(shell.GetFieldRenderPopupContent(), 2);
      EXPECT_EQ(shell.GetCheckOutControls()[0], -1);
      const int* ez = shell.GetEZModeControls();
      // The list ends at -1. Its 12 entries are one fewer than the 13 own rows: it begins at the
      // amount, not at "Show Overlay Controls".
      int n = 0;
      while (ez[n] != -1) ++n;
      EXPECT_EQ(n, 12);
      EXPECT_EQ(ez[0], 0x7B0017);
      EXPECT_EQ(ez[11], 0x84001B);
      EXPECT_EQ(shell.MapControlIDForHostStorage(0), 0);
      EXPECT_EQ(shell.MapControlIDForHostStorage(1), 0x840013);
      EXPECT_EQ(shell.MapControlIDForHostStorage(12), 0x7B001E);
      // 82 is one past the last index and must answer 0, not an identifier.
      EXPECT_EQ(shell.MapControlID(82), 0);
      // Both start as true, so the check below passes only if the call wrote false into each.
      bool first = true, second = true;
      shell.HasAVXPreGeometrics(first, second);
      EXPECT_FALSE(first || second);
    });
    hosted.Finish();
    distorttest::ExpectTrackerDrives(uint32_t(m.id), "None|PixelChooser", {0, 0x610005});
  }
}

TEST_F(WeatherFilterTest, ShutterAngleOnlyWithMotionBlurOn) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    HostedFilter hosted(uint32_t(m.id));
    hosted.host.SetRequireBalancedSuites(true);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
    // Items count from 0 here, so only 0, "On", may enable the angle. The return to 0 at the end
    // shows that the control comes back after it was disabled.
    for (int item : {0, 1, 2, 0}) {
      stylizetest::ChangePopup(hosted, 0x7B001E, item);
      EXPECT_EQ(hosted.Enabled(0x7A0070), item == 0) << item;
    }
    EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
    hosted.Finish();
  }
}

TEST_F(WeatherFilterTest, HandlesAboutTheLayerCentre) {
  struct Call {
    int param, centre;
    Pix32 colour;
    float angle;
  };
  // Takes the place of the real overlay container and notes each handle a filter asks for. The
  // anchor is checked on the spot, as it is the same for each handle, and is not stored.
  class Recorder : public ContainerOverlay {
   public:
    using ContainerOverlay::ContainerOverlay;
    void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2 anchor) override {
      EXPECT_EQ(anchor.x, 0.5f);
      EXPECT_EQ(anchor.y, 0.5f);
      calls.push_back({param, centre, colour, angle});
    }
    std::vector<Call> calls;
  };
  struct Want {
    int32_t id;
    std::vector<Call> calls;
  };
  // The lists are compared index by index, so the order in which a filter registers its handles is
  // part of the expectation.
  const Want wants[] = {
      {RainFilterNS::kFilterID,
       {{0x7B0017, -1, kOverlayColorRed, 0}, {0x7B0018, -1, kOverlayColorGreen, 30}, {0x7B0021, -1, kOverlayColorBlue, -30}}},
      {SnowFilterNS::kFilterID,
       {{0x7B0017, -1, kOverlayColorRed, 15},
        {0x7B0018, -1, kOverlayColorGreen, -15},
        {0x7B0019, -1, kOverlayColorBlue, 45},
        {0x7B001F, -1, kOverlayColorYellow, -45}}}};
  for (const Want& w : wants) {
    SCOPED_TRACE(w.id);
    HostedFilter hosted{uint32_t(w.id)};
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // Each query builds a new recorder, so the second one holds nothing from the first. The calls
    // are copied out because the recorder ends with the inner lambda.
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
    // Ends the test on a different count, since the loop below indexes both lists.
    ASSERT_EQ(calls.size(), w.calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].param, w.calls[i].param) << i;
      EXPECT_EQ(calls[i].centre, -1) << i;
      EXPECT_EQ(calls[i].angle, w.calls[i].angle) << i;
      EXPECT_EQ(std::memcmp(&calls[i].colour, &w.calls[i].colour, sizeof(Pix32)), 0) << i;
    }
    // With "Show Overlay Controls" off, not one handle may be registered.
    hosted.SetCheckbox(0x84002E, false);
    EXPECT_TRUE(widgets().empty());
    hosted.Finish();
  }
}

// ---- renders ----

constexpr int kW = 32, kH = 24;
// 24 frames per second.
constexpr int32_t kScale = 2400, kStep = 100;

// An opaque picture with red rising by column and green by row, so neighbouring pixels differ and
// a shifted copy would show.
testhost::LayerSource Picture(int32_t width = kW, int32_t height = kH) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) { return PF_PixelFloat{1.0f, float(x) / kW, float(y) / kH, 0.5f}; };
  return layer;
}

// The -1 marks a value that no render has reported; the values expected in these tests are 0 or
// more. Rain leaves both phases and blur at these defaults, because WatchedRain does not set them.
struct Motion {
  float travel = -1, streak = -1, phaseStep = -1, phase = -1;
  bool blur = false;
  bool reached = false;
};
// The registry makes filter objects through a plain function, which has no way to hand the object
// to the test, so the watching classes report through this global.
Motion gLast;

class WatchedRain : public RainFilterNS::RainFilter {
 public:
  // The values describe the last render, so they are read after the base class has run. They are
  // copied even when it returned an error.
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    const PF_Err err = RainFilter::Render(source, dest);
    gLast.travel = LastTravel();
    gLast.streak = LastStreakLength();
    gLast.reached = true;
    return err;
  }
};
class WatchedSnow : public SnowFilterNS::SnowFilter {
 public:
  // Snow keeps its values in one motion record, which also tells whether the blur was on and how
  // far the phase moves over the streak.
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    const PF_Err err = SnowFilter::Render(source, dest);
    gLast.travel = LastMotion().travel;
    gLast.streak = LastMotion().streakLength;
    gLast.phaseStep = LastMotion().phaseStep;
    gLast.phase = LastMotion().phase;
    gLast.blur = LastMotion().motionBlur;
    gLast.reached = true;
    return err;
  }
};
FilterShell* CreateRain() { return new WatchedRain(); }
FilterShell* CreateSnow() { return new WatchedSnow(); }

struct Rendered {
  PF_Err err = 0;
  std::vector<Pix> pixels;
  Motion motion;
};

// Times count in 1/2400 s: a now of 2400 is one second and a step of 100 one frame. The shutter is
// 16.16 fixed point, so 0x8000 is 0.5, half a frame. A downsample of 2 renders at half size both
// ways.
struct Clock {
  int32_t now = 0;
  int32_t step = kStep;
  PF_Fixed shutter = 0;
  int downsample = 1;
};

// Renders one frame with a watching subclass and returns the error, the pixels row after row and
// the motion. The creator has to be swapped before the second HostedFilter is set up, and goes
// back only after that one has finished.
Rendered RenderAt(int32_t id, const Clock& clock, const Setting& set, const testhost::LayerSource& layer = Picture()) {
  {
    // One complete setup comes before the registry is read, because at() needs the filter's entry
    // to be there.
    HostedFilter first{uint32_t(id)};
    EXPECT_EQ(first.dispatcher.Setup(), 0);
    first.Finish();
  }
  const AEFilterFunctions real = AERegistry::sAEFilterMap().at(id);
  // The real callbacks are kept, so the only change is the class of the object that gets created.
  AERegistry::RegisterFilter(id, id == RainFilterNS::kFilterID ? &CreateRain : &CreateSnow, real.callbacks);
  // Without this reset, a render that stopped early could pass with the values of the one before
  // it.
  gLast = Motion{};
  Rendered r;
  {
    HostedFilter hosted{uint32_t(id)};
    hosted.BindSource(layer);
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    testhost::EffectSettings& s = hosted.effect.Settings();
    s.mTimeScale = kScale;
    s.mTimeStep = kStep;
    // Only the local step follows the clock; the general one stays at a full frame even when a
    // test asks for a step of 0.
    s.mLocalTimeStep = clock.step;
    s.mTotalTime = 10 * kScale;
    s.mCurrentTime = clock.now;
    s.mShutterAngle = clock.shutter;
    if (clock.downsample != 1) s.mDownsampleX = s.mDownsampleY = {1, uint32_t(clock.downsample)};
    set(hosted);
    testhost::OwnedWorld out;
    r.err = hosted.dispatcher.Render(clock.now, &out);
    const PF_LayerDef& w = out.World();
    for (int y = 0; y < w.height; ++y) {
      // Rows are found through rowbytes, which can be larger than the pixels of a row. Leaving the
      // padding out keeps two results comparable byte by byte.
      const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
      r.pixels.insert(r.pixels.end(), row, row + w.width);
    }
    out.Release();
    hosted.Finish();
  }
  // Later tests in the same process get the ordinary filter again.
  AERegistry::RegisterFilter(id, real.create, real.callbacks);
  r.motion = gLast;
  return r;
}

void Plain(HostedFilter&) {}

constexpr int32_t kRain = RainFilterNS::kFilterID, kSnow = SnowFilterNS::kFilterID;

TEST_F(WeatherFilterTest, RainStreakAndTravel) {
  auto with = [](int blur, double angle) {
    return [=](HostedFilter& h) {
      h.SetSlider(0x7B0018, 1);
      h.SetPopup(0x7B001E, blur);
      h.SetSlider(0x7A0070, angle);
    };
  };
  struct Case {
    int blur;
    double angle;
    PF_Fixed shutter;
    double streak;
  };
  // At speed 1 rain travels 80 a second, so 80 / 24 = 3.33333 in a frame, and the streak is that
  // times the open part of the shutter: 180 of 360 degrees gives 1.66667, 90 gives 0.83333. "Off"
  // and a host shutter of 0 keep the full 3.33333. "On" at 0 degrees leaves a hundred-thousandth
  // of it, not 0.
  const Case cases[] = {{1, 180, 0x8000, 3.33333}, {2, 180, 0x8000, 1.66667}, {2, 180, 0, 3.33333},
                        {0, 90, 0x8000, 0.83333},  {0, 0, 0x8000, 3.33333e-5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.blur << " " << c.angle);
    const Rendered r = RenderAt(kRain, Clock{0, kStep, c.shutter}, with(c.blur, c.angle));
    ASSERT_EQ(r.err, 0);
    EXPECT_NEAR(r.motion.streak, c.streak, 1e-4);
    EXPECT_EQ(r.motion.travel, 0.0f);
  }
  // 4800 is two seconds, hence 2 × 80.
  EXPECT_NEAR(RenderAt(kRain, Clock{4800}, with(1, 180)).motion.travel, 160.0, 1e-3);
  // Before time 0: the fraction of the step times the speed at time 0.
  EXPECT_NEAR(RenderAt(kRain, Clock{-50}, with(1, 180)).motion.travel, 0.5 * 80 / 24.0, 1e-4);
  // Keyed linearly from 1 at 0 s to 3 at 1 s: the steps' values summed, not the integral 160.
  const Rendered keyed = RenderAt(kRain, Clock{2400}, [](HostedFilter& h) {
    // Key times use the same 1/2400 s units. The 24 steps up to one second begin at speeds 1,
    // 1.0833 and so on up to 2.9167, which add up to 47, and 47 × 80 / 24 = 156.67.
    h.effect.Params().SetFixed(h.IndexOf(0x7B0018), 1, 0);
    h.effect.Params().SetFixed(h.IndexOf(0x7B0018), 3, 2400);
  });
  EXPECT_NEAR(keyed.motion.travel, 156.67, 0.01);
}

TEST_F(WeatherFilterTest, SnowShutterTravelAndPhase) {
  auto with = [](int blur, double angle) {
    return [=](HostedFilter& h) {
      h.SetSlider(0x7B0018, 1);
      h.SetSlider(0x7B001D, 1);
      h.SetPopup(0x7B001E, blur);
      h.SetSlider(0x7A0070, angle);
    };
  };
  // One second at speed 1 is a travel of 256, and at frequency 1 one full turn of phase. "On" at
  // 180 degrees covers half a frame: 256 / 24 / 2 = 5.33333 of streak and 2π / 24 / 2 = π / 24 of
  // phase.
  const Rendered second = RenderAt(kSnow, Clock{2400}, with(0, 180));
  ASSERT_EQ(second.err, 0);
  EXPECT_NEAR(second.motion.travel, 256.0, 1e-3);
  EXPECT_NEAR(second.motion.phase, 2 * 3.14159265, 1e-4);
  EXPECT_TRUE(second.motion.blur);
  EXPECT_NEAR(second.motion.streak, 5.33333, 1e-4);
  EXPECT_NEAR(second.motion.phaseStep, 3.14159265 / 24, 1e-5);
  // Travel is in rendered pixels, so half size halves it.
  const Rendered half = RenderAt(kSnow, Clock{2400, kStep, 0, 2}, with(0, 180));
  EXPECT_NEAR(half.motion.travel, 128.0, 1e-3);
  // "Off", the host's shutter of 0, and "On" at 0°: one copy per flake.
  for (const auto& [blur, angle] : {std::pair{1, 180.0}, std::pair{2, 180.0}, std::pair{0, 0.0}}) {
    const Rendered r = RenderAt(kSnow, Clock{2400}, with(blur, angle));
    EXPECT_FALSE(r.motion.blur) << blur;
    EXPECT_EQ(r.motion.streak, 0.0f);
    EXPECT_EQ(r.motion.phaseStep, 0.0f);
  }
  // The slider stands at 0, but item 2 takes the host's shutter instead, and 0x8000 gives the same
  // streak as 180 degrees did.
  const Rendered host = RenderAt(kSnow, Clock{2400, kStep, 0x8000}, with(2, 0));
  EXPECT_TRUE(host.motion.blur);
  EXPECT_NEAR(host.motion.streak, 5.33333, 1e-4);
}

// Compares bytes, so float pixels must agree to the last bit. The sizes are tested first, as
// memcmp would otherwise read past the shorter list.
bool SamePixels(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pix)) == 0;
}

TEST_F(WeatherFilterTest, AZeroStepCopiesTheSource) {
  for (int32_t id : {kRain, kSnow}) {
    SCOPED_TRACE(id);
    const Rendered r = RenderAt(id, Clock{2400, 0}, [](HostedFilter& h) { h.SetSlider(0x7B001B, 1); });
    EXPECT_EQ(r.err, 0);
    // An amount of 0 leaves nothing to draw over the source, which makes this frame the reference.
    // The first render has full opacity, so a particle drawn there by mistake would stand out.
    const Rendered none = RenderAt(id, Clock{2400}, [](HostedFilter& h) { h.SetSlider(0x7B0017, 0); });
    EXPECT_TRUE(SamePixels(r.pixels, none.pixels));
  }
}

TEST_F(WeatherFilterTest, OddLayersRender) {
  for (int32_t id : {kRain, kSnow}) {
    // A side of one pixel is the edge case here. The output must still have the layer's own pixel
    // count, for example 200 for 1 × 200.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 200}, std::pair{200, 1}}) {
      SCOPED_TRACE(testing::Message() << id << " " << w << "x" << h);
      const Rendered r = RenderAt(id, Clock{2400}, [](HostedFilter& hf) { hf.SetSlider(0x7B0017, 2000); },
                                  Picture(w, h));
      EXPECT_EQ(r.err, 0);
      EXPECT_EQ(r.pixels.size(), size_t(w * h));
    }
  }
}

TEST_F(WeatherFilterTest, StopsBeforeAndDuringTheDrops) {
  for (int32_t id : {kRain, kSnow}) {
    SCOPED_TRACE(id);
    // The first check, before anything is drawn: the stop answer.
    const Rendered first = RenderAt(id, Clock{2400}, [](HostedFilter& h) { h.host.Abort().AtCall(1); });
    EXPECT_EQ(first.err, PF_Interrupt_CANCEL);
    // Checks from the bands on: the drawing ends and the mix is skipped.
    const Rendered late = RenderAt(id, Clock{2400}, [](HostedFilter& h) {
      h.SetSlider(0x7B0017, 3000);
      // Unlike AtCall(1), this keeps asking for a stop from the fourth check on, so a later check
      // gets the same answer.
      h.host.Abort().FromCall(4);
    });
    // Any error is accepted here, while the stop at the first check must give PF_Interrupt_CANCEL
    // itself.
    EXPECT_NE(late.err, 0);
  }
}

}  // namespace
