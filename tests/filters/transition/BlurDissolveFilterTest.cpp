// "KRV Blur Dissolve" through the test host: its table, answers, descriptions, supervision and
// overlays, and the effect dissolves' road: the shortcuts, the cross-fade against the
// composites evaluated directly, the strengths handed to the blur, the blur step with the
// pixel chooser, damaged values, refused worlds and the worker count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DissolvePixels.h"
#include "DissolveTableRows.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/common/ApplyModeComposite.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/transition/blurdissolve/BlurDissolveFilter.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "pixelops/blend/ModeConversions.h"
#include "pixelops/composite/CompositePixMaps.h"
#include "pixelops/maputil/PixMapAlpha.h"
#include "pixelops/maputil/ResizePixMap.h"
#include "resample/ResamplingServices.h"
#include "shell/FilterShell.h"
#include "shell/controls/AEControl.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

using namespace BlurDissolveFilterNS;
using namespace transitionparams;

namespace {

using filtertest::HostedFilter;

// The filter as registered for these tests: it records the amounts each blur is handed.
constexpr int32_t kProbedID = kFilterID;
constexpr uint32_t kBlurImageID = 0x7100BA, kDelayID = 0x7100BB, kBlurTypeID = 0x8F0001, kHorizontalID = 0x8F0004,
                   kVerticalID = 0x8F0005, kModeID = 0x7100BF, kMixID = 0x7100C0, kBlurApplyModeID = 0x840027,
                   kBlurApplyMixID = 0x840028, kMixOrigID = 0x74, kChooserID = 0x610021, kApplyChooserID = 0x610022,
                   kShapeID = 0x610004, kPoint1ID = 0x610005, kPoint2ID = 0x610007, kShowID = 0x84002E;
enum BlurImage { kDissolve = 0, kSourceLayer = 1, kRevealLayer = 2, kSourceAndReveal = 3, kOff = 4 };
constexpr int kNormal = 0, kMultiply = 3, kHardLight = 16;

constexpr double kWhite = double(kBuildWhiteLevel);
constexpr bool kInteger = BuildTraits::kIsInteger;

// The amounts each blur was handed, in call order.
struct BlurCall {
  float horizontal, vertical;
};
std::vector<BlurCall>& BlurCalls() {
  static std::vector<BlurCall> calls;
  return calls;
}

class ProbedBlurDissolve : public BlurDissolveFilter {
 protected:
  void RunBlurRenderer(BaseKeyFrame& keyFrame, const PixWorld& input, const PixWorld& output) override {
    BlurCalls().push_back({keyFrame.GetParamValue(kHorizontalID).Float(), keyFrame.GetParamValue(kVerticalID).Float()});
    BlurDissolveFilter::RunBlurRenderer(keyFrame, input, output);
  }
};

class BlurDissolve : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    // A reveal of another size is resized, with the services loading the module installs.
    InstallResizeService();
    InstallResamplingServices();
    sAEFilterMgr()->Init();
    AERegistry::RegisterFilter(kProbedID, &TAEFilterRegistrar<ProbedBlurDissolve>::CreateFilter, nullptr);
    BlurCalls().clear();
  }
  void TearDown() override {
    MPSetProcessorsForTesting(0);
    FilterHostTest::TearDown();
  }
};

using Picture = colortest::Picture;
using Setting = std::function<void(HostedFilter&)>;

using dissolvetest::A;
using dissolvetest::MakePix;
using dissolvetest::R;

// A source with detail and alpha from transparent to opaque; an opaque reveal unlike it.
Picture Source(int w = 33, int h = 17) {
  return colortest::MakePicture(w, h, [w](int x, int y) {
    return MakePix(0.2 + 0.8 * x / (w - 1), ((x / 3 + y / 2) % 2) * 0.8 + 0.1, 0.3 + 0.02 * y, 0.9 - 0.02 * x);
  });
}
Picture Reveal(int w = 33, int h = 17) {
  return colortest::MakePicture(w, h, [](int x, int y) { return MakePix(1, 0.1 + 0.02 * x, 0.8 - 0.03 * y, 0.5); });
}
Picture Uniform(int w, int h, double alpha) {
  return colortest::MakePicture(w, h, [alpha](int, int) { return MakePix(alpha, 0.7, 0.4, 0.2); });
}

struct Rendered {
  std::vector<Pix> pixels;
  PF_Err err = 0;
  int width = 0, height = 0;
};

void PctDone(HostedFilter& h, double percent) {
  h.SetPopup(kAnimationID, 1);
  h.SetSlider(kPercentDoneID, percent);
}

Rendered RenderWith(const Picture& source, const Picture* reveal, const Setting& set, int32_t id = kFilterID) {
  HostedFilter hosted{uint32_t(id)};
  hosted.BindSource(colortest::LayerOf(source));
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  if (reveal != nullptr)
    hosted.effect.Params().BindLayer(hosted.IndexOf(kLayerToRevealID),
                                     std::make_shared<testhost::LayerSource>(colortest::LayerOf(*reveal)));
  set(hosted);
  testhost::OwnedWorld out;
  Rendered r;
  r.err = hosted.Render(out);
  r.pixels = colortest::PixelsOf(out);
  r.width = out.World().width;
  r.height = out.World().height;
  out.Release();
  hosted.Finish();
  return r;
}

PixWorld WorldOf(const Picture& p) {
  PixWorld world(p.width, p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) world.Line(y).pixels[x] = p.pixels[size_t(y * p.width + x)];
  return world;
}
std::vector<Pix> PixelsOf(const PixWorld& world) {
  std::vector<Pix> pixels;
  for (int y = 0; y < int(world.GetHeight()); ++y)
    for (int x = 0; x < int(world.GetWidth()); ++x) pixels.push_back(world.Line(y).pixels[x]);
  return pixels;
}

bool Same(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!colortest::Same(a[i], b[i])) return false;
  return true;
}

// The largest channel difference, in 8-bit levels.
double WorstLevels(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  double worst = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (auto c : {&Pix::alpha, &Pix::red, &Pix::green, &Pix::blue})
      worst = std::max(worst, std::fabs(double(a[i].*c) - double(b[i].*c)) / kWhite * 255);
  return worst;
}

const double kTolerance = kInteger ? 1.01 : 1e-3;  // in 8-bit levels

TEST_F(BlurDissolve, TheTableRowByRow) {
  using dissolvetest::Row;
  const char* modes = dissolvetest::kModes;
  const std::vector<Row> rows = {
      {0x0, "", 32, 2, nullptr},
      {0x1, "KRV Blur Dissolve", 32, 2, nullptr},
      {0x84002e, "Show Overlay Controls", 2, 0, ""},
      {0x710038, "Animation", 32, 2, "Auto|Pct. Done"},
      {0x7100b0, "Animation Tuning", 32, 2, nullptr},
      {0x7100af, "View Ease Curve", 32, 2, ""},
      {0x7100ab, "Hold In", 2, 1, nullptr},
      {0x7100ac, "Hold Out", 2, 1, nullptr},
      {0x7100ad, "Ease In", 2, 1, nullptr},
      {0x7100ae, "Ease Out", 2, 1, nullptr},
      {0x7100b1, "", 32, 2, nullptr},
      {0x710039, "Percent Done", 2048, 2, nullptr},
      {0x71003f, "Layer to Reveal", 32, 0, nullptr},
      {0x7100ba, "Blur Image", 32, 5, "Dissolve|Source Layer|Reveal Layer|Source and Reveal|Off"},
      {0x7100bb, "Blur Delay", 32, 1, nullptr},
      {0x8f0001, "Blur Type", 32, 3, "Box|Fast|Gaussian"},
      {0x8f002d, "Master Blur", 32, 1, nullptr},
      {0x7100bf, "Dissolve Apply Mode", 32, 27, modes},
      {0x7100c0, "Dissolve Apply Mix", 32, 1, nullptr},
      {0x7100bc, "Blur Extras", 32, 2, nullptr},
      {0x8f0002, "Channel", 32, 11,
       "Luminance|Chroma|In Phase Chrominance|Quadrature Chrominance|(-|RGBA|RGB|Red|Green|Blue|Alpha"},
      {0x8f0004, "Horizontal", 32, 1, nullptr},
      {0x8f0005, "Vertical", 32, 1, nullptr},
      {0x840027, "Blur Apply Mode", 32, 27, modes},
      {0x840028, "Blur Apply Mix", 32, 1, nullptr},
      {0x74, "Blur Mix w Orig.", 32, 1, nullptr},
      {0x7100bd, "", 32, 2, nullptr},
  };
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 58u);
  dissolvetest::ExpectRows(table, rows);
  // The chooser's block with "Apply PixelChooser" second.
  const uint32_t chooser[] = {0x610021, 0x610022, 0x610001, 0x610002, 0x61001d, 0x610003, 0x610023, 0x610004,
                              0x610005, 0x610007, 0x610009, 0x61000a, 0x61001f, 0x61000c, 0x61000b, 0x61000d,
                              0x61002f, 0x61000e, 0x61000f, 0x610010, 0x610011, 0x610012, 0x610013, 0x610014,
                              0x610015, 0x610016, 0x610017, 0x610018, 0x610019, 0x61001a, 0x61001c};
  for (size_t i = 0; i < std::size(chooser); ++i) EXPECT_EQ(table[27 + i].mParamID, chooser[i]) << 27 + i;
  EXPECT_STREQ(table[28].mText, "Post-Effect|Pre-Effect|Both");
  EXPECT_EQ(table[30].mFlags, 5001);
  for (const AEParamInfo& row : table)
    if (row.mText != nullptr && row.mText[0] != 0) {
      EXPECT_EQ(row.mNumber, NumMenuItems(row.mText)) << row.mName;
    }
}

TEST_F(BlurDissolve, IdentityAndBehaviourAnswers) {
  std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(kFilterID, false));
  ASSERT_NE(f, nullptr);
  EXPECT_NE(dynamic_cast<KRVFilterShell*>(f.get()), nullptr);
  EXPECT_NE(dynamic_cast<WipeHelper*>(f.get()), nullptr);
  EXPECT_STREQ(f->GetFilterName(), "KRV Blur Dissolve");
  EXPECT_STREQ(f->GetPresetMatchName(), "KRV Blur Dissolve");
  EXPECT_STREQ(f->GetFilterCategory(), "KRV Transition Effect");
  EXPECT_STREQ(f->GetTransitionCategory(), "KRV Transition");
  EXPECT_EQ(f->GetFilterNameStringID(), 299);
  EXPECT_EQ(f->GetThumbnailId(), 9000);
  EXPECT_EQ(f->GetNumberOfParams(), 58);
  EXPECT_EQ(f->GetMyOutFlags(), 4);
  EXPECT_EQ(f->GetOutFlags2(), 0x1000);
  EXPECT_FALSE(f->HasMotionTracker());
  EXPECT_FALSE(f->HasSplitScreenAuto());
  EXPECT_EQ(f->GetFieldRenderDefaultValue(), 0);
  EXPECT_EQ(f->GetFieldRenderPopupContent(), 3);
  EXPECT_EQ(f->GetNumberRTLayersinAVX(), 2);
  EXPECT_FALSE(f->NeedsTransparentDestImage());
  EXPECT_FALSE(f->IsNLETransition());
  EXPECT_TRUE(dynamic_cast<AEPixelChooserFilter&>(*f).UsesNewPCScheme());
  std::string items;
  EXPECT_EQ(f->BuildDynamicPopupString(items, 0), 2);
  EXPECT_EQ(items, "None|PixelChooser");
  EXPECT_EQ(f->GetCheckOutControls()[0], -1);
  const int ez[] = {0x710038, 0x710039, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1,
                    0x71003f, 0x7100ba, 0x7100bb, 0x8f0001, 0x8f002d, 0x7100bf, 0x7100c0, 0x7100bc, 0x8f0002,
                    0x8f0004, 0x8f0005, 0x840027, 0x840028, 0x74,     0x7100bd, -1};
  for (size_t i = 0; i < std::size(ez); ++i) EXPECT_EQ(f->GetEZModeControls()[i], ez[i]) << i;
  for (short c = 0; c < 58; ++c) EXPECT_EQ(f->MapControlID(c), int(sParamArray()[size_t(c)].mParamID));
  EXPECT_EQ(f->MapControlID(58), 0);
  EXPECT_EQ(f->MapControlID(200), 0);
}

TEST_F(BlurDissolve, DescriptionsLimitedOrNotAndTheHiddenOnes) {
  for (bool limited : {false, true}) {
    SCOPED_TRACE(distorttest::HostName(limited));
    HostedFilter hosted(uint32_t(kFilterID), distorttest::DescribingHost(limited));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    for (uint32_t id : {kMasterBlurID, kHorizontalID, kVerticalID}) {
      const PF_ParamDef d = hosted.Declared(id);
      EXPECT_EQ(d.u.fd.valid_min, 0);
      EXPECT_EQ(d.u.fd.valid_max, 1000 << 16);
      EXPECT_EQ(d.u.fd.slider_max, (limited ? 300 : 100) << 16) << std::hex << id;
      EXPECT_EQ(d.u.fd.dephault, (id == kMasterBlurID ? 50 : 100) << 16);
    }
    if (!limited) {
      EXPECT_EQ(hosted.Declared(kLayerToRevealID).u.ld.dephault, -1);
    }
    EXPECT_EQ(hosted.Declared(kModeID).u.pd.dephault, 17);
    EXPECT_EQ(hosted.Declared(kBlurImageID).u.pd.dephault, 4);
    EXPECT_EQ(hosted.Declared(kBlurTypeID).u.pd.dephault, 2);
    EXPECT_EQ(hosted.Declared(0x8F0002).u.pd.dephault, 6);
    EXPECT_EQ(hosted.Declared(kAnimationID).u.pd.dephault, 2);
    EXPECT_EQ(hosted.Declared(kShowID).u.bd.dephault, 1);
    EXPECT_EQ(hosted.Declared(kMixOrigID).u.fd.dephault, 0);
    EXPECT_EQ(hosted.Declared(kBlurApplyMixID).u.fd.dephault, 100 << 16);
    // Described without a control: the link off, "Boost Contrast" on (its effect shows in the
    // cross-fade), "Filter Acceleration" and the drop shadow never used.
    const ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(kFilterID));
    for (uint32_t id : {0x8F0003u, 0x7100C1u, 0x71010Cu, 0x8E00ADu, 0x8E0090u}) {
      EXPECT_TRUE(map.exists(id)) << std::hex << id;
      EXPECT_FALSE(hosted.Has(id)) << std::hex << id;
    }
    EXPECT_EQ(map.DefaultValue(0x8F0003).Int(), 0);
    EXPECT_EQ(map.DefaultValue(0x7100C1).Int(), 1);
    hosted.Finish();
  }
}

struct Widget {
  int master, x, y, centre;
  Pix32 colour;
  float angle, second;
};
class Recorder : public ContainerOverlay {
 public:
  using ContainerOverlay::ContainerOverlay;
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2 at) override {
    EXPECT_EQ(at.x, 0.5f);
    EXPECT_EQ(at.y, 0.5f);
    widgets.push_back({param, 0, 0, centre, colour, angle, 0});
  }
  void AddXYMasterOverlay(int master, int x, int y, Pix32 colour, float angle, float second, int centre) override {
    widgets.push_back({master, x, y, centre, colour, angle, second});
  }
  std::vector<Widget> widgets;
};
std::vector<Widget> Widgets(HostedFilter& hosted) {
  std::vector<Widget> widgets;
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    Recorder recorder(nullptr, shell);
    shell.RegisterGenericWidgets(nullptr, recorder);
    widgets = recorder.widgets;
  });
  return widgets;
}

TEST_F(BlurDissolve, OverlaysAndSupervision) {
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  std::vector<Widget> w = Widgets(hosted);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].master, int(kPercentDoneID));
  EXPECT_TRUE(colortest::Same32(w[0].colour, kOverlayColorRed));
  EXPECT_EQ(w[0].angle, 0.0f);
  EXPECT_EQ(w[0].centre, -1);
  EXPECT_EQ(w[1].master, int(kMasterBlurID));
  EXPECT_EQ(w[1].x, int(kHorizontalID));
  EXPECT_EQ(w[1].y, int(kVerticalID));
  EXPECT_TRUE(colortest::Same32(w[1].colour, kOverlayColorBlue));
  EXPECT_EQ(w[1].angle, -1000.0f);
  EXPECT_EQ(w[1].second, 0.0f);
  EXPECT_EQ(w[1].centre, -1);
  hosted.SetPopup(kAnimationID, 0);
  w = Widgets(hosted);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].master, int(kMasterBlurID));
  hosted.SetCheckbox(kShowID, false);
  EXPECT_TRUE(Widgets(hosted).empty());

  // Each mix follows its mode; "Percent Done" and the tuning group follow "Animation".
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kAnimationID)), 0);
  EXPECT_FALSE(hosted.Enabled(kBlurApplyMixID));  // "Normal"
  EXPECT_TRUE(hosted.Enabled(kMixID));            // "Hard Light"
  EXPECT_FALSE(hosted.Enabled(kPercentDoneID));
  EXPECT_TRUE(hosted.Enabled(kHoldInID));
  EXPECT_TRUE(hosted.Enabled(kLayerToRevealID));
  hosted.SetPopup(kAnimationID, 1);
  hosted.SetPopup(kBlurApplyModeID, kMultiply);
  hosted.SetPopup(kModeID, kNormal);
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kModeID)), 0);
  EXPECT_TRUE(hosted.Enabled(kBlurApplyMixID));
  EXPECT_FALSE(hosted.Enabled(kMixID));
  EXPECT_TRUE(hosted.Enabled(kPercentDoneID));
  EXPECT_FALSE(hosted.Enabled(kHoldInID));
  EXPECT_STREQ(hosted.Declared(kBlurApplyMixID).name, "Blur Apply Mix");
  for (uint32_t id : {kAnimationID, kBlurApplyModeID, kModeID})
    EXPECT_NE(hosted.Declared(id).flags & PF_ParamFlag_SUPERVISE, 0) << std::hex << id;
  hosted.Finish();
}

TEST_F(BlurDissolve, TheEndsCopyTheLayersOrClear) {
  const Picture source = Source(), reveal = Reveal();
  const Rendered at0 = RenderWith(source, &reveal, [](HostedFilter& h) { PctDone(h, 0); });
  ASSERT_EQ(at0.err, 0);
  EXPECT_TRUE(Same(at0.pixels, source.pixels));
  const Rendered at100 = RenderWith(source, &reveal, [](HostedFilter& h) { PctDone(h, 100); });
  EXPECT_TRUE(Same(at100.pixels, reveal.pixels));
  const Rendered empty = RenderWith(source, nullptr, [](HostedFilter& h) { PctDone(h, 100); });
  for (const Pix& p : empty.pixels) ASSERT_TRUE(colortest::Same(p, Pix{}));
  // A reveal of another size comes at the source's.
  const Picture small = Reveal(20, 9);
  for (double pct : {100.0, 50.0}) {
    const Rendered sized = RenderWith(source, &small, [pct](HostedFilter& h) { PctDone(h, pct); });
    ASSERT_EQ(sized.err, 0);
    EXPECT_EQ(sized.width, 33);
    EXPECT_EQ(sized.height, 17);
    if (pct == 100.0) {
      for (const Pix& p : sized.pixels) EXPECT_GT(A(p), 0.99);
    }
  }
}

TEST_F(BlurDissolve, TheCrossFadeIsTheComposites) {
  const Picture source = Source(), reveal = Reveal();
  const auto off = [](double pct, int mode) {
    return [pct, mode](HostedFilter& h) {
      PctDone(h, pct);
      h.SetPopup(kBlurImageID, kOff);
      h.SetPopup(kModeID, mode);
    };
  };
  // Without a reveal the source fades: half its alpha at 50 %, the colours kept.
  const Rendered faded = RenderWith(source, nullptr, off(50, kNormal));
  ASSERT_EQ(faded.err, 0);
  for (size_t i = 0; i < source.pixels.size(); ++i) {
    EXPECT_NEAR(A(faded.pixels[i]), 0.5 * A(source.pixels[i]), kInteger ? 1.0 / kWhite + 1e-9 : 1e-6) << i;
    EXPECT_EQ(faded.pixels[i].red, source.pixels[i].red);
  }
  // With one the faded source lies over it: the plain "over" of straight colours.
  const Rendered over = RenderWith(source, &reveal, off(50, kNormal));
  double worst = 0;
  for (size_t i = 0; i < source.pixels.size(); ++i) {
    const Pix &s = source.pixels[i], &r = reveal.pixels[i];
    const double as = 0.5 * A(s), a = as + A(r) * (1 - as);
    worst = std::max(worst, std::fabs(A(over.pixels[i]) - a));
    worst = std::max(worst, std::fabs(R(over.pixels[i]) - (R(s) * as + R(r) * A(r) * (1 - as)) / a));
  }
  EXPECT_LE(worst * 255, kInteger ? 2.01 : 1e-3);

  // "Hard Light" at mix 100: the boost keeps the source opaque up to the middle (its alpha
  // untouched at 25 %) and lets it fall to half opacity at 75 %.
  const Rendered kept = RenderWith(source, nullptr, off(25, kHardLight));
  EXPECT_TRUE(Same(kept.pixels, source.pixels));
  const Rendered half = RenderWith(source, nullptr, off(75, kHardLight));
  for (size_t i = 0; i < source.pixels.size(); ++i)
    EXPECT_NEAR(A(half.pixels[i]), 0.5 * A(source.pixels[i]), kInteger ? 1.0 / kWhite + 1e-9 : 1e-6) << i;
  // With the reveal the mode blends it onto the faded source at the ramp's 0.4444 of the mix.
  for (double pct : {25.0, 75.0}) {
    const Rendered blended = RenderWith(source, &reveal, off(pct, kHardLight));
    const PixWorld layer = WorldOf(reveal);
    PixWorld faded2(source.width, source.height);
    if (pct == 25) {
      WorldOf(source).CopyTo(faded2);
    } else {
      CopyAndScaleAlpha(WorldOf(source), faded2, 50.0f, nullptr);
    }
    const float ramp = pct == 25 ? (0.25f - 0.05f) / 0.45f : 1.0f;
    float weight = ramp * float(100.0 * 2.56);
    if (kInteger) weight = std::trunc(weight);
    applymode::ComposeInMode(layer, faded2, ConvertCompositeApplyMode(CompositeApplyMode(kHardLight)), weight);
    EXPECT_LE(WorstLevels(blended.pixels, PixelsOf(faded2)), kTolerance) << pct;
  }
}

// The amounts the blur is handed: the controls' values scaled afresh for every image.
TEST_F(BlurDissolve, TheStrengthsReachTheBlursKeyFrame) {
  const Picture source = Source(), reveal = Reveal();
  RenderWith(
      source, &reveal, [](HostedFilter& h) { PctDone(h, 25); }, kProbedID);
  ASSERT_EQ(BlurCalls().size(), 2u);
  EXPECT_FLOAT_EQ(BlurCalls()[0].horizontal, 25.0f);
  EXPECT_FLOAT_EQ(BlurCalls()[0].vertical, 25.0f);
  EXPECT_FLOAT_EQ(BlurCalls()[1].horizontal, 75.0f);
  EXPECT_FLOAT_EQ(BlurCalls()[1].vertical, 75.0f);
  for (double pct : {25.0, 50.0, 75.0}) {
    BlurCalls().clear();
    RenderWith(
        source, &reveal,
        [pct](HostedFilter& h) {
          PctDone(h, pct);
          h.SetPopup(kBlurImageID, kDissolve);
          h.SetSlider(kVerticalID, 40);
        },
        kProbedID);
    ASSERT_EQ(BlurCalls().size(), 1u);
    const float strength = pct == 50 ? 1.0f : 0.5f;
    EXPECT_FLOAT_EQ(BlurCalls()[0].horizontal, 50.0f * strength) << pct;
    EXPECT_FLOAT_EQ(BlurCalls()[0].vertical, 20.0f * strength) << pct;
  }
  // Not clamped: near the end the source is blurred at almost twice the set amount; without a
  // reveal only the source is blurred.
  BlurCalls().clear();
  RenderWith(
      source, nullptr, [](HostedFilter& h) { PctDone(h, 99); }, kProbedID);
  ASSERT_EQ(BlurCalls().size(), 1u);
  EXPECT_NEAR(BlurCalls()[0].horizontal, 99.0f, 1e-3);
  // "Off" blurs nothing; a delay of +100 holds the blur back until the middle.
  BlurCalls().clear();
  RenderWith(
      source, &reveal,
      [](HostedFilter& h) {
        PctDone(h, 40);
        h.SetPopup(kBlurImageID, kOff);
      },
      kProbedID);
  EXPECT_TRUE(BlurCalls().empty());
  RenderWith(
      source, &reveal,
      [](HostedFilter& h) {
        PctDone(h, 40);
        h.SetSlider(kDelayID, 100);
      },
      kProbedID);
  ASSERT_EQ(BlurCalls().size(), 2u);
  EXPECT_EQ(BlurCalls()[0].horizontal, 0.0f);
  EXPECT_FLOAT_EQ(BlurCalls()[1].horizontal, 100.0f);
}

// The source at full opacity (Hard Light, mix 100, up to the middle) and no reveal: the frame
// is the blur step's output on the source at strength 2m.
Setting BlurStep(double pct, const Setting& more) {
  return [pct, more](HostedFilter& h) {
    PctDone(h, pct);
    h.SetPopup(kBlurImageID, kSourceLayer);
    h.SetSlider(kMasterBlurID, 4);
    more(h);
  };
}

void ChooseRectangle(HostedFilter& h, int apply) {
  h.SetPopup(kChooserID, 1);
  h.SetPopup(kShapeID, 1);  // "Inside Rectangle"
  h.SetPopup(kApplyChooserID, apply);
  h.effect.Params().SetPoint(h.IndexOf(kPoint1ID), 2, 2);
  h.effect.Params().SetPoint(h.IndexOf(kPoint2ID), 14, 10);
}

TEST_F(BlurDissolve, TheBlurStepWithTheMixAndTheChooser) {
  const Picture source = Source(48, 24);
  const Rendered blurred = RenderWith(source, nullptr, BlurStep(50, [](HostedFilter&) {}));
  ASSERT_EQ(blurred.err, 0);
  EXPECT_GT(WorstLevels(blurred.pixels, source.pixels), 20.0);
  // "Blur Mix w Orig." 100 gives the source back, with and without a post-effect chooser.
  for (bool chooser : {false, true}) {
    const Rendered cancelled = RenderWith(source, nullptr, BlurStep(50, [chooser](HostedFilter& h) {
                                            h.SetSlider(kMixOrigID, 100);
                                            if (chooser) ChooseRectangle(h, 0);
                                          }));
    EXPECT_LE(WorstLevels(cancelled.pixels, source.pixels), kTolerance) << chooser;
  }
  // Pre-effect: only the chosen pixels are blurred; far from them the source stays.
  const Rendered pre = RenderWith(source, nullptr, BlurStep(50, [](HostedFilter& h) { ChooseRectangle(h, 1); }));
  double inside = 0, outside = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 48; ++x) {
      const size_t i = size_t(y * 48 + x);
      const double d = WorstLevels({pre.pixels[i]}, {source.pixels[i]});
      if (x >= 4 && x <= 12 && y >= 4 && y <= 8) inside = std::max(inside, d);
      if (x >= 30) outside = std::max(outside, d);
    }
  EXPECT_GT(inside, 10.0);
  EXPECT_LE(outside, kTolerance);

  // "Blur Apply Mode" Multiply ramps in by the strength: weight 0 at 0.04, a third at 0.2, whole at 1.
  for (double pct : {2.0, 10.0, 50.0}) {
    const Rendered plain = RenderWith(source, nullptr, BlurStep(pct, [](HostedFilter&) {}));
    const Rendered multiplied =
        RenderWith(source, nullptr, BlurStep(pct, [](HostedFilter& h) { h.SetPopup(kBlurApplyModeID, kMultiply); }));
    const float strength = float(2 * pct / 100);
    float weight = float(100.0 * 2.56) * (strength <= 0.05f ? 0.0f : std::min((strength - 0.05f) / 0.45f, 1.0f));
    if (kInteger) weight = std::trunc(weight);
    PixWorld expected = WorldOf({48, 24, plain.pixels});
    // At weight 0 the blur still goes over the source by its alpha.
    applymode::ComposeInMode(WorldOf(source), expected, ConvertCompositeApplyMode(CompositeApplyMode(kMultiply)),
                             weight);
    EXPECT_LE(WorstLevels(multiplied.pixels, PixelsOf(expected)), kTolerance) << pct;
  }
}

// Where the chooser leaves a half-transparent source alone, the mix does not lay it over itself.
TEST_F(BlurDissolve, PreEffectWithAMixKeepsAPartlyTransparentSource) {
  const Picture source = Uniform(48, 24, 0.5);
  for (int apply : {1, 2}) {
    const Rendered r = RenderWith(source, nullptr, BlurStep(50, [apply](HostedFilter& h) {
                                    ChooseRectangle(h, apply);
                                    h.SetSlider(kMixOrigID, 50);
                                  }));
    ASSERT_EQ(r.err, 0);
    for (int y = 0; y < 24; ++y)
      for (int x = 30; x < 48; ++x) EXPECT_NEAR(A(r.pixels[size_t(y * 48 + x)]), 0.5, 1.0 / 255) << apply;
  }
}

// "View Chosen Pixels" runs the road at 0 % and 100 % too; the chooser draws its view of the
// image the blur runs on, the source first, then the reveal.
TEST_F(BlurDissolve, ViewChosenPixelsShowsTheChoiceAtTheEndsToo) {
  const Picture source = Source(48, 24), reveal = Reveal(48, 24);
  const auto view = [](double pct, int mode) {
    return [pct, mode](HostedFilter& h) {
      PctDone(h, pct);
      h.SetPopup(kBlurImageID, mode);
      ChooseRectangle(h, 0);
      h.SetPopup(kChooserID, 2);
    };
  };
  const Rendered at0 = RenderWith(source, &reveal, view(0, kSourceAndReveal));
  const Rendered at100 = RenderWith(source, &reveal, view(100, kSourceAndReveal));
  ASSERT_EQ(at0.err, 0);
  EXPECT_FALSE(Same(at0.pixels, source.pixels));
  EXPECT_FALSE(Same(at100.pixels, reveal.pixels));
  // The region's view ends the road at the first blur; with the blur on the reveal alone it
  // comes from the reveal's, so without a reveal there is none and the dissolve shows.
  EXPECT_TRUE(Same(at0.pixels, at100.pixels));
  EXPECT_TRUE(Same(RenderWith(source, &reveal, view(50, kRevealLayer)).pixels, at0.pixels));
  EXPECT_TRUE(Same(RenderWith(source, &reveal, view(50, kSourceLayer)).pixels, at0.pixels));
  EXPECT_FALSE(Same(RenderWith(source, nullptr, view(50, kRevealLayer)).pixels, at0.pixels));
}

TEST_F(BlurDissolve, WorkersGiveTheSameFrames) {
  const Picture source = Source(61, 37), reveal = Reveal(61, 37);
  for (int mode : {kDissolve, kSourceLayer, kRevealLayer, kSourceAndReveal, kOff}) {
    const Setting set = [mode](HostedFilter& h) {
      PctDone(h, 35);
      h.SetPopup(kBlurImageID, mode);
      h.SetSlider(kMasterBlurID, 20);
    };
    MPSetProcessorsForTesting(1);
    const Rendered one = RenderWith(source, &reveal, set);
    MPSetProcessorsForTesting(16);
    const Rendered many = RenderWith(source, &reveal, set);
    EXPECT_TRUE(Same(one.pixels, many.pixels)) << mode;
  }
}

bool Defined(const std::vector<Pix>& pixels) {
  for (const Pix& p : pixels)
    for (auto c : {p.alpha, p.red, p.green, p.blue})
      if (!(double(c) >= 0.0 && double(c) <= kWhite * (kInteger ? 1.0 : 1.0001))) return false;
  return true;
}

// Values a damaged project may hold, tiny layers and a reveal without pixels render defined
// images.
TEST_F(BlurDissolve, DamagedValuesTinyLayersAndEmptyRevealsRender) {
  const Picture source = Source(), reveal = Reveal();
  struct Case {
    uint32_t id;
    double value;
  };
  const Case cases[] = {{kPercentDoneID, -50},  {kPercentDoneID, 150},    {kDelayID, 32767},    {kDelayID, -32767},
                        {kMasterBlurID, 32767}, {kHorizontalID, 32767},   {kVerticalID, 32767}, {kMixID, -32768},
                        {kMixID, 32767},        {kBlurApplyMixID, 32767}, {kMixOrigID, -32768}, {kMixOrigID, 32767}};
  for (const Case& c : cases)
    for (int mode : {kDissolve, kSourceAndReveal}) {
      const Rendered r = RenderWith(source, &reveal, [&](HostedFilter& h) {
        PctDone(h, 40);
        h.SetPopup(kBlurImageID, mode);
        h.SetPopup(kBlurApplyModeID, kMultiply);
        h.SetSlider(c.id, c.value);
      });
      EXPECT_EQ(r.err, 0) << std::hex << c.id << std::dec << " " << c.value;
      EXPECT_TRUE(Defined(r.pixels)) << std::hex << c.id << std::dec << " " << c.value;
    }
  // Outside the ranges the values act as the ends.
  const Rendered over = RenderWith(source, &reveal, [](HostedFilter& h) { PctDone(h, 150); });
  EXPECT_TRUE(Same(over.pixels, reveal.pixels));
  const Rendered under = RenderWith(source, &reveal, [](HostedFilter& h) { PctDone(h, -50); });
  EXPECT_TRUE(Same(under.pixels, source.pixels));

  const Picture one = Source(2, 1);
  const Picture tiny{1, 1, {one.pixels[1]}};
  for (double pct : {0.0, 30.0, 100.0}) {
    const Rendered r = RenderWith(tiny, &tiny, [pct](HostedFilter& h) { PctDone(h, pct); });
    EXPECT_EQ(r.err, 0);
    EXPECT_TRUE(Defined(r.pixels));
  }
  // A reveal layer of no size: no image, the source fades to nothing.
  const Picture none{0, 0, {}};
  const Rendered r = RenderWith(source, &none, [](HostedFilter& h) {
    PctDone(h, 50);
    h.SetPopup(kModeID, kNormal);
    h.SetPopup(kBlurImageID, kOff);
  });
  EXPECT_TRUE(Defined(r.pixels));
}

// A world the host refuses (the output's, the reveal's checkout) ends the render as out of
// memory, everything given back.
TEST_F(BlurDissolve, RefusedWorldsEndAsOutOfMemoryWithNothingLeft) {
  const Picture source = Source(), small = Reveal(20, 9);
  int refused = 0;
  for (int successes = 0; successes < 6; ++successes) {
    HostedFilter hosted{uint32_t(kFilterID)};
    hosted.BindSource(colortest::LayerOf(source));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.effect.Params().BindLayer(hosted.IndexOf(kLayerToRevealID),
                                     std::make_shared<testhost::LayerSource>(colortest::LayerOf(small)));
    PctDone(hosted, 30);
    hosted.SetPopup(kBlurImageID, kDissolve);
    testhost::OwnedWorld out;
    hosted.host.Worlds().FailAllocationAfter(successes);
    const PF_Err err = hosted.Render(out);
    hosted.host.Worlds().FailAllocationAfter(-1);
    // The integer builds' resized copy of the reveal is a world of the host's: the layer
    // answers a refused one with the shell's 512.
    EXPECT_TRUE(err == 0 || err == PF_Err_OUT_OF_MEMORY || (kInteger && err == PF_Err_INTERNAL_STRUCT_DAMAGED))
        << successes << ": " << err;
    refused += err == PF_Err_OUT_OF_MEMORY;
    out.Release();
    hosted.Finish();
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
