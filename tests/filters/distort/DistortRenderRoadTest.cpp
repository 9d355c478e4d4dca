// The distort filters' render road: its steps and their order for each option, and through the
// test host what the road does around the renderers of Twirl, Lens and Bulge — the chooser's
// views, the chooser's weight map, the Beat Reactor driving the lens and drawing its graph over
// it, its file warning, sixteen workers against one, and the smallest images.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "DistortHostRender.h"
#include "chooser/PixelChooserParamIds.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/bulge/KRVBulgeFilter.h"
#include "filters/distort/common/DistortRenderRoad.h"
#include "filters/distort/flomotion/FloMotionFilter.h"
#include "filters/distort/lens/LensFilter.h"
#include "filters/distort/twirl/KRVTwirlFilter.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixelTraits.h"
#include "params/KeyFrame.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "platform/files/FileDescriptor.h"
#include "reactor/ExternalFileManagerBase.h"
#include "reactor/ReactorParamIds.h"
#include "shell/ShellHooks.h"

namespace {

// Calling a function of each filter makes the linker bring in the code that defines it, even from
// a static library. The sum itself is never read.
[[maybe_unused]] const size_t kLinked =
    KRVTwirlFilterNS::sParamArray().size() + LensFilterNS::sParamArray().size() + KRVBulgeFilterNS::sParamArray().size() +
    FloMotionFilterNS::sParamArray().size();

// ---- the road's steps ----

struct RoadCase {
  // One run of the road: what its callbacks answer, and the result and step log that must come
  // out.
  const char* name;
  distortroad::Options options;
  // stopBefore answers the first stop question and stopAfterChooser every later one. The road may
  // never get to ask, so a true value here does not always end the run.
  bool stopBefore, stopAfterChooser, chooserView, reactorDone;
  // 7 is what the test's result step returns, so it shows that the road ran to its last step. Any
  // other value means that the road ended earlier.
  PF_Err result;
  const char* steps;  // the steps taken, in order
};

// The logs also pin which steps are left out. In "checks with the chooser's view" stopAfterChooser
// is true, yet the drawn view skips the second stop question, the reactor and the render, so the
// log is "stop chooser graph result" and the result 7. In "reactor first, warning" the reactor
// ends the run before the chooser is asked, although chooserView is true.
const RoadCase kRoadCases[] = {
    {"plain", {}, false, false, false, false, 7, "chooser reactor render graph result"},
    {"plain ignores a stop", {}, true, true, false, false, 7, "chooser reactor render graph result"},
    {"chooser view", {}, false, false, true, false, 7, "chooser graph result"},
    {"reactor warning", {}, false, false, false, true, 0, "chooser reactor"},
    {"stop before the chooser", {.abortChecks = true}, true, false, false, false, 517, "stop"},
    {"stop before rendering", {.abortChecks = true}, false, true, false, false, 517, "stop chooser stop"},
    {"checks without a stop", {.abortChecks = true}, false, false, false, false, 7,
     "stop chooser stop reactor render graph result"},
    {"checks with the chooser's view", {.abortChecks = true}, false, true, true, false, 7, "stop chooser graph result"},
    {"reactor first", {.reactorBeforeChooser = true}, false, false, false, false, 7,
     "reactor chooser render graph result"},
    {"reactor first, warning", {.reactorBeforeChooser = true}, false, false, true, true, 0, "reactor"},
};

TEST(DistortRenderRoad, TakesItsStepsInOrderForEachOption) {
  for (const RoadCase& c : kRoadCases) {
    SCOPED_TRACE(c.name);
    std::string log;
    int stops = 0;
    // Joins the steps with single spaces and no trailing one, so the log can be compared with the
    // case's string as it stands.
    auto note = [&](const char* step) { log += log.empty() ? step : std::string(" ") + step; };
    distortroad::Steps steps;
    steps.stopRequested = [&] {
      note("stop");
      // The counter tells the two questions apart: it is 0 only at the first call.
      return stops++ == 0 ? c.stopBefore : c.stopAfterChooser;
    };
    steps.chooserDrewView = [&] {
      note("chooser");
      return c.chooserView;
    };
    steps.reactorDone = [&] {
      note("reactor");
      return c.reactorDone;
    };
    steps.render = [&] { note("render"); };
    steps.graph = [&] { note("graph"); };
    steps.result = [&] {
      note("result");
      return PF_Err(7);
    };
    EXPECT_EQ(distortroad::Run(c.options, steps), c.result);
    // A step that is missing, repeated or out of order changes this string, even when the result
    // is right.
    EXPECT_EQ(log, c.steps);
  }
}

// Without the chooser's step the host is asked once, before the reactor.
TEST(DistortRenderRoad, AFilterWithoutChooserChecksForAStopOnce) {
  // The chooser, graph and result steps stay unset. The road has to test a step before calling it,
  // since calling an empty std::function throws std::bad_function_call.
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    std::string log;
    distortroad::Steps steps;
    steps.stopRequested = [&] {
      log += "stop ";
      return stop;
    };
    steps.reactorDone = [&] {
      log += "reactor ";
      return false;
    };
    steps.render = [&] { log += "render"; };
    // With no result step a completed run returns PF_Err_NONE.
    EXPECT_EQ(distortroad::Run({.abortChecks = true}, steps), stop ? PF_Interrupt_CANCEL : PF_Err_NONE);
    EXPECT_EQ(log, stop ? "stop " : "stop reactor render");
  }
}

// Default options ask for no stop checks, so stopRequested may stay empty too. The mix has to
// follow the render.
TEST(DistortRenderRoad, AFilterWithoutChooserOrReactorRendersAndMixes) {
  std::string log;
  distortroad::Steps steps;
  steps.render = [&] { log += "render "; };
  steps.mixAfterwards = [&] { log += "mix"; };
  EXPECT_EQ(distortroad::Run({}, steps), PF_Err_NONE);
  EXPECT_EQ(log, "render mix");
}

// ---- through the host ----

constexpr int kW = 64, kH = 48;
constexpr int kViewOn = 1, kViewMatte = 4, kRectangle = 1;

using distorttest::Largest;
using distorttest::Picture;
using distorttest::Rendered;
using distorttest::RenderFilter;
using distorttest::Same;
using distorttest::Setter;

// A filter with a change to its parameters, which RenderFilter's callback applies to the hosted
// filter. The effect centre test picks entries of kSettings by index, so their order matters
// there.
struct FilterSetting {
  const char* name;
  uint32_t id;
  Setter set;
};

// A setting of each filter that changes most of the picture.
const FilterSetting kSettings[] = {
    {"Twirl", KRVTwirlFilterNS::kFilterID,
     [](filtertest::HostedFilter& h) { h.effect.Params().SetFixed(h.IndexOf(KRVTwirlFilterNS::kAngleID), 200.0); }},
    {"Lens", LensFilterNS::kFilterID, [](filtertest::HostedFilter& h) { h.SetSlider(LensFilterNS::kConvergenceID, -60); }},
    {"Bulge", KRVBulgeFilterNS::kFilterID, [](filtertest::HostedFilter& h) { h.SetSlider(KRVBulgeFilterNS::kDepthID, 70); }},
};

class DistortRenderHost : public filtertest::FilterHostTest {};

TEST_F(DistortRenderHost, TheChoosersMatteViewIsTheFrameWhateverTheSettings) {
  for (const FilterSetting& s : kSettings) {
    SCOPED_TRACE(s.name);
    auto view = [&](bool distorted) {
      return RenderFilter(s.id, Picture(kW, kH), [&](filtertest::HostedFilter& h) {
        if (distorted) s.set(h);
        h.SetPopup(pixelchooser::kViewModeID, kViewMatte);
        h.SetPopup(pixelchooser::kShapeID, kRectangle);
      });
    };
    const Rendered plain = view(false), distorted = view(true);
    ASSERT_EQ(distorted.err, 0);
    EXPECT_TRUE(Same(plain.pixels, distorted.pixels));
    // Rules out that both frames match because neither the view nor the setting took effect: the
    // matte has to differ from the filter's ordinary render.
    EXPECT_GT(Largest(distorted.pixels, RenderFilter(s.id, Picture(kW, kH), s.set).pixels), 0.05);
  }
}

// The map's table reached through the protected member, as a derived class may.
struct ChooserMapAccess : AEPixelChooserFilter {
  // Naming the member through the derived class satisfies the protected access check, while the
  // pointer's type still belongs to the base. It can therefore be applied to a filter that is not
  // a ChooserMapAccess.
  static constexpr auto kMap = &ChooserMapAccess::mPixelChooserMap;
};

// Carries the table from the render hook to the test: the hook is a plain function pointer and
// cannot capture a local.
std::vector<float>& LastTable() {
  static std::vector<float> table;
  return table;
}
// The render hook that was in place before a test put its own around it. Both wrappers below call
// it, so it must be set before either is installed.
PF_Err (*sRender)(FilterShell&) = nullptr;
PF_Err RenderThenReadTable(FilterShell& shell) {
  const PF_Err err = sRender(shell);
  // The map is read after the render, within the same call. The cast to a reference throws
  // std::bad_cast if the shell has no pixel chooser.
  const auto& map = dynamic_cast<AEPixelChooserFilter&>(shell).*ChooserMapAccess::kMap;
  // A missing map gives an empty table, which the test's size check then reports.
  LastTable() = map ? map->MapToFloatTable() : std::vector<float>{};
  return err;
}

TEST_F(DistortRenderHost, TheWeightMapRunsFromOneToNothingAfterARender) {
  ShellHooks hooks = GetShellHooks();
  // Must pick up the real render: if RenderThenReadTable were already installed, it would be saved
  // here and call itself without end.
  sRender = hooks.render;
  hooks.render = &RenderThenReadTable;
  InstallShellHooks(hooks);
  for (const FilterSetting& s : kSettings) {
    SCOPED_TRACE(s.name);
    // Emptied for each filter, so that a render which never reaches the hook cannot pass on the
    // previous filter's table.
    LastTable() = {};
    const Rendered chosen = RenderFilter(s.id, Picture(kW, kH), [&](filtertest::HostedFilter& h) {
      s.set(h);
      h.SetPopup(pixelchooser::kViewModeID, kViewOn);
      h.SetPopup(pixelchooser::kShapeID, kRectangle);
    });
    ASSERT_EQ(chosen.err, 0);
    ASSERT_GE(LastTable().size(), 2u);
    EXPECT_EQ(LastTable()[0], 1.0f);
    // The float build has to reach 0 at the second entry already; the integer builds are held to 0
    // at the last entry instead.
    if (!BuildTraits::kIsInteger) {
      EXPECT_EQ(LastTable()[1], 0.0f);
    }
    EXPECT_EQ(LastTable().back(), BuildTraits::kIsInteger ? 0.0f : LastTable().back());
  }
}

TEST_F(DistortRenderHost, SixteenWorkersGiveTheImageOfOne) {
  for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI}) {
    for (const FilterSetting& s : kSettings) {
      SCOPED_TRACE(testing::Message() << s.name << " quality " << quality);
      Rendered r[2];
      // Neither side of the 97 x 83 picture divides evenly by sixteen (97 = 6 * 16 + 1, 83 = 5 *
      // 16 + 3), so an even split of rows or columns leaves a remainder to handle.
      const unsigned long counts[2] = {1, 16};
      for (int i = 0; i < 2; ++i) {
        MPSetProcessorsForTesting(counts[i]);
        r[i] = RenderFilter(s.id, Picture(97, 83), [&](filtertest::HostedFilter& h) {
          h.effect.Settings().mQuality = quality;
          s.set(h);
        });
      }
      // Comes before the asserts: a failing ASSERT returns from the test at once and would leave
      // sixteen workers set for the tests after it.
      MPSetProcessorsForTesting(0);
      ASSERT_EQ(r[0].err, 0);
      ASSERT_EQ(r[1].err, 0);
      EXPECT_TRUE(Same(r[0].pixels, r[1].pixels));
    }
  }
}

TEST_F(DistortRenderHost, OnePixelAndEmptyLayersRender) {
  for (const FilterSetting& s : kSettings) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{0, 0}}) {
      SCOPED_TRACE(testing::Message() << s.name << " " << w << "x" << h);
      const Rendered r = RenderFilter(s.id, Picture(w, h), s.set);
      EXPECT_EQ(r.err, 0);
      // Measured against the size the render reports, not against w and h.
      EXPECT_EQ(r.pixels.size(), size_t(r.width) * size_t(r.height));
    }
  }
}

// The options word's effect-centre bit: "Distance to Effect Center" measures from the filter's
// own centre, as "Distance to Point" does with "Point 1" placed there.
TEST_F(DistortRenderHost, DistanceToEffectCenterMeasuresFromTheFiltersCentre) {
  constexpr int kDistanceToPoint = 5, kDistanceToEffectCenter = 10;
  // Away from the middle of the 64 x 48 picture, which is (32, 24), so a distance measured from
  // the middle would not pass for one from the filter's centre.
  constexpr double kCentreX = 40.0, kCentreY = 20.0;
  const struct {
    const FilterSetting& setting;
    uint32_t centre;
  } cases[] = {{kSettings[0], KRVTwirlFilterNS::kTwirlCenterID},
               {kSettings[1], LensFilterNS::kCenterID},
               {kSettings[2], KRVBulgeFilterNS::kCenterID}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting.name);
    auto render = [&](int shape, bool pointOnCentre) {
      return RenderFilter(c.setting.id, Picture(kW, kH), [&](filtertest::HostedFilter& h) {
        c.setting.set(h);
        h.effect.Params().SetPoint(h.IndexOf(c.centre), kCentreX, kCentreY);
        h.SetPopup(pixelchooser::kViewModeID, kViewOn);
        h.SetPopup(pixelchooser::kShapeID, shape);
        // Moves only the chooser's point; the filter's own centre is the same in all three
        // renders.
        if (pointOnCentre) h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint1ID), kCentreX, kCentreY);
      });
    };
    const Rendered fromCentre = render(kDistanceToEffectCenter, false);
    ASSERT_EQ(fromCentre.err, 0);
    EXPECT_TRUE(Same(fromCentre.pixels, render(kDistanceToPoint, true).pixels));
    // The control: with "Point 1" left where it was the image must change, otherwise the match
    // above would prove nothing.
    EXPECT_GT(Largest(fromCentre.pixels, render(kDistanceToPoint, false).pixels), 0.02);
  }
}

// ---- the Beat Reactor on the lens ----

constexpr int32_t kSecond = 2400;  // the test host's time scale
// Counts the menu's items from 0, so "Unused" is 0.
constexpr int kApplyCenterX = 1;   // "Unused|Center X|Center Y|Undistort"
// The graph test passes 0 to have the graph drawn.
constexpr int kShowGraphNo = 1;

// Silence for the first half second, then a loud tone.
testhost::LayerSource SoundLayer() {
  testhost::LayerSource layer = testhost::SolidLayer(8, 8, {1, 1, 1, 1});
  // The renders at time 0 fall in the silence and those at kSecond, one second in, in the tone.
  layer.mAudio = [](double t, int) { return t < 0.5 ? 0.0f : float(0.8 * std::sin(2.0 * std::numbers::pi * 440.0 * t)); };
  return layer;
}

// Starts as NAN, which equals nothing, so the quiet render's comparison with 0.5 fails if the hook
// never stored a centre.
float& LastCentreX() {
  static float x = NAN;
  return x;
}
PF_Err RenderThenReadCentre(FilterShell& shell) {
  const PF_Err err = sRender(shell);
  // Read after the render, when the reactor has had its effect on the key frame. Without a key
  // frame the former value stays.
  if (KeyFrame* keyFrame = shell.GetKeyFrame()) LastCentreX() = keyFrame->GetParamValue(LensFilterNS::kCenterID).Float();
  return err;
}

// Wraps the render hook for each test, so that the centre the lens was rendered with can be read
// along with the image.
class LensReactor : public DistortRenderHost {
 protected:
  void SetUp() override {
    DistortRenderHost::SetUp();
    ShellHooks hooks = GetShellHooks();
    sRender = hooks.render;
    hooks.render = &RenderThenReadCentre;
    InstallShellHooks(hooks);
  }
  // Renders the lens at `time`, in units of kSecond, with the sound layer bound and the reactor
  // applied to Center X.
  static Rendered At(int32_t time, int showGraph, bool reactor = true) {
    return RenderFilter(LensFilterNS::kFilterID, Picture(kW, kH), [&](filtertest::HostedFilter& h) {
      h.effect.Params().BindLayer(h.IndexOf(GEN2::kBRHostSoundLayer), std::make_shared<testhost::LayerSource>(SoundLayer()));
      h.SetCheckbox(GEN2::kBREnable, reactor);
      h.SetPopup(GEN2::kBRApplyParameter, kApplyCenterX);
      h.SetPopup(GEN2::kBRShowGraph, showGraph);
      // The graph panel in the lower left corner, outside the lens.
      h.effect.Params().SetPoint(h.IndexOf(GEN2::kBRGraphTopLeft), 0.0, 0.8 * kH);
      // The panel spans x 0 to 16 and y 38.4 to 48. The graph test searches rows 40 to 47 and
      // columns 0 to 11, which lie inside it.
      h.effect.Params().SetPoint(h.IndexOf(GEN2::kBRGraphBottomRight), 0.25 * kW, 1.0 * kH);
      h.dispatcher.SetTime(time);
    });
  }
};

bool Transparent(const Pix& p) { return p.alpha == 0; }

TEST_F(LensReactor, ApplyParameterCenterXMovesTheLens) {
  const Rendered quiet = At(0, kShowGraphNo);
  // Taken before the next render, which overwrites the stored centre.
  const float quietX = LastCentreX();
  const Rendered loud = At(kSecond, kShowGraphNo);
  const float loudX = LastCentreX();
  ASSERT_EQ(loud.err, 0);
  EXPECT_EQ(quietX, 0.5f);
  EXPECT_NE(loudX, 0.5f);
  EXPECT_GT(Largest(quiet.pixels, loud.pixels), 0.05);
  // The disc's leftmost opaque column on the centre row moved with the centre.
  auto left = [](const Rendered& r) {
    // Scans row 24 from its first pixel, index 24 * 64 = 1536; a fully transparent row gives the
    // width.
    for (int x = 0; x < r.width; ++x)
      if (!Transparent(r.pixels[size_t(kH / 2 * r.width + x)])) return x;
    return r.width;
  };
  EXPECT_EQ(left(loud) < left(quiet), loudX < quietX);
  // Needed beside the check above, which also holds when the edge stays put and the centre moves
  // right, both comparisons then being false.
  EXPECT_NE(left(loud), left(quiet));
  // The render filled the class's host index map: "Center" is host index 3.
  const auto& ids = LensFilterNS::LensFilter::sParamIDToHostIDMap.ids;
  // Asserted first, because at() throws std::out_of_range for a missing key.
  ASSERT_EQ(ids.count(LensFilterNS::kCenterID), 1u);
  EXPECT_EQ(ids.at(LensFilterNS::kCenterID), 3);
}

TEST_F(LensReactor, TheGraphIsDrawnOverTheLens) {
  const Rendered without = At(kSecond, kShowGraphNo);
  const Rendered with = At(kSecond, 0);
  ASSERT_EQ(with.err, 0);
  // The lens leaves the corner transparent; the panel drawn after it shows there.
  size_t drawn = 0;
  for (int y = int(0.85 * kH); y < kH; ++y)
    for (int x = 0; x < kW / 5; ++x) {
      const size_t i = size_t(y * kW + x);
      // Shows that the lens leaves this pixel clear, so whatever is opaque in the other render
      // comes from the graph.
      EXPECT_TRUE(Transparent(without.pixels[i])) << x << "," << y;
      drawn += Transparent(with.pixels[i]) ? 0 : 1;
    }
  // One pixel is enough: the test does not fix how much of the panel the graph fills.
  EXPECT_GT(drawn, 0u);
}

TEST_F(DistortRenderHost, AnAudioFileThatCannotBeUsedLeavesItsWarningAsTheFrame) {
  const std::string missing = (std::filesystem::temp_directory_path() / "krv-distort-no-such-sound.aif").string();
  for (uint32_t id : {LensFilterNS::kFilterID, KRVBulgeFilterNS::kFilterID, FloMotionFilterNS::kFilterID}) {
    for (const auto& [path, state] :
         {std::pair{std::string(), kQTWarningNoFile}, std::pair{missing, kQTWarningNotFound}}) {
      SCOPED_TRACE(testing::Message() << id << " " << path);
      const Rendered got = RenderFilter(
          id, Picture(kW, kH),
          [&](filtertest::HostedFilter& h) {
            h.SetCheckbox(GEN2::kBREnable, true);
            h.SetPopup(GEN2::kBRApplyParameter, 1);
            if (!path.empty()) {
              // The file is set from within a host call, on the shell that InCall hands over.
              filtertest::InCall(h, [&](FilterShell& shell) {
                FileDescriptor file(path.c_str());
                dynamic_cast<SupportsAudioReactor&>(shell).SetFileDescriptor(shell, file);
              });
            }
          },
          testhost::HostProfile::Premiere(8, 0));
      EXPECT_EQ(got.err, 0);
      PixWorld warning(kW, kH);
      const FileDescriptor file(path.c_str());
      // The expected frame comes from the filters' own warning routine, so the test checks that
      // the warning and nothing else is the frame, not how it looks.
      ExternalFileManagerBase::DrawFileWarning(state, &file, warning);
      std::vector<Pix> want;
      // Copied row by row, kW pixels each, into one run without gaps, the layout the rendered
      // pixels are compared in.
      for (int y = 0; y < kH; ++y) want.insert(want.end(), warning.Line(y).pixels, warning.Line(y).pixels + kW);
      EXPECT_TRUE(Same(got.pixels, want));
    }
  }
}

}  // namespace
