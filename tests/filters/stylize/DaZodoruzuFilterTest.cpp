// "KRV Da. Zodoruzu" through the test host: its 87 rows, the identifiers projects store, the
// ranges a Final Cut host gets, its answers, its dial and handle, the tracker's two targets,
// and the render road: the flow layer (checked in on every way out, also when it is smaller
// than the source or the host refuses it), the chooser's four ways and the "Apply Mode"
// composite.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeIdentityChecks.h"
#include "filters/stylize/StylizeRoadLayers.h"
#include "filters/stylize/dazodoruzu/DaZodoruzuFilter.h"
#include "image/BuildPixel.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace DaZodoruzuFilterNS;

namespace {

using centredtest::Largest;
using filtertest::HostedFilter;

class DaZodoruzuFilterTest : public filtertest::FilterHostTest {};

constexpr int kW = 40, kH = 30;
constexpr uint32_t kMixID = 0x74, kApplyModeID = 0x840027, kApplyMixID = 0x840028;
const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-5;

TEST_F(DaZodoruzuFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 87u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_EQ(table[1].mParamID, 1u);
  EXPECT_STREQ(table[1].mName, "KRV Da. Zodoruzu");
  const uint32_t compare[] = {0x9B0005, 0x9B0001, 0x9B0003, 0x9B0004, 0x9B0007, 0x9B0006};
  for (size_t i = 0; i < std::size(compare); ++i) EXPECT_EQ(table[2 + i].mParamID, compare[i]) << i;
  EXPECT_STREQ(table[2].mName, "Compare");
  EXPECT_EQ(table[8].mParamID, 0x84002Eu);
  EXPECT_STREQ(table[8].mName, "Show Overlay Controls");
  EXPECT_EQ(table[8].mFlags, 0x02);
  struct Row {
    uint32_t id;
    const char* name;
    int64_t number;  // decimals shown, or popup items
    const char* items;
  };
  const Row own[] = {
      {0x7A0071, "Flow Layer", 0, nullptr},
      {0x7A0072, "Flow From", 8, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation"},
      {0x7A0073, "Smoothness", 2, nullptr},
      {0x7A0074, "Sample A", 0, nullptr},
      {0x7A0076, "Sample B", 0, nullptr},
      {0x7A0078, "Revolve Colors", 1, nullptr},
      {0x7A0079, "Color Loop", 4, "AB|BA|ABA|BAB"},
      {0x840027, "Apply Mode", 27,
       "Normal|Lighten|Darken|Multiply|Screen|Difference|Lighter|Darker|Scale Multiply|Scale Screen|"
       "Difference X 2|Difference X 4|Add|Subtract|Overlay|Soft Light|Hard Light|Hue|Saturation|Color|"
       "Lightness|Boost Expo 1|Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix"},
      {0x840028, "Apply Mix", 1, nullptr},
      {0x74, "Mix with Original", 1, nullptr},
      {0x7A007A, "Apply PixelChooser", 4, "Flow|Fade to A|Fade to B|Blend"},
  };
  stylizetest::ExpectOwnRows(table, 9, own);
  EXPECT_EQ(table[9].mDefault, 0xFFFFFFFFu);  // no layer
  // The tracker's 37 rows, then the chooser's 30 without "Distance to Effect Center".
  EXPECT_EQ(table[20].mParamID, 0x400828u);
  EXPECT_EQ(table[45].mParamID, 0x40082Fu);
  EXPECT_EQ(table[56].mParamID, 0x400829u);
  EXPECT_EQ(table[57].mParamID, 0x610021u);
  EXPECT_EQ(table[63].mParamID, 0x610004u);
  EXPECT_EQ(stylizetest::Text(table[63].mText),
            "All|Inside Rectangle|Outside Rectangle|Inside Oval|Outside Oval|Distance to Point|Distance to Edge|"
            "Clock Wipe|Linear Gradient|Distance to Line");
  EXPECT_EQ(table[82].mParamID, 0x610017u);
  EXPECT_EQ(table[86].mParamID, 0x61001Cu);
}

TEST_F(DaZodoruzuFilterTest, StorageRangesAndAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  EXPECT_EQ(AERegistry::BuildCallbacks(kFilterID), nullptr);
  // The header's control is named without the display name's period.
  EXPECT_STREQ(hosted.Declared(1).name, "KRV Da Zodoruzu");
  const PF_ParamDef smoothness = hosted.Declared(kSmoothnessID);
  EXPECT_EQ(smoothness.u.fd.valid_min, 0);
  EXPECT_EQ(smoothness.u.fd.valid_max, 511 << 16);
  EXPECT_EQ(smoothness.u.fd.slider_max, 50 << 16);
  EXPECT_EQ(smoothness.u.fd.dephault, 4 << 16);
  EXPECT_EQ(hosted.Declared(kFlowFromID).u.pd.dephault, 5);  // 1-based: "Luminance"
  EXPECT_EQ(hosted.Declared(kColorLoopID).u.pd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kApplyPixelChooserID).u.pd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kApplyMixID).u.fd.dephault, 100 << 16);
  EXPECT_EQ(hosted.Declared(kMixID).u.fd.dephault, 0);
  hosted.Finish();
  struct Range {
    uint32_t id;
    double limitedMin, limitedMax;
  };
  const Range finalCut[] = {{kSmoothnessID, 0, 100}};
  stylizetest::ExpectFinalCutLimits(kFilterID, finalCut);

  SetCurrentParamDesciption(kFilterID, true, true);
  DaZodoruzuFilter filter;
  // No point of its own centres the chooser.
  stylizetest::ExpectStylizeIdentity(filter, 270, "KRV Da. Zodoruzu", 87, -1);
  EXPECT_TRUE(filter.HasSplitScreenAuto());
  EXPECT_TRUE(filter.HasMotionTracker());
  const std::vector<int> ez = {0x7A0071, 0x7A0072, 0x7A0073, 0x7A0074, 0x7A0076, 0x7A0078,
                               0x7A0079, 0x840027, 0x840028, 0x74,     -1};
  const int* list = filter.GetEZModeControls();
  EXPECT_EQ(std::vector<int>(list, list + ez.size()), ez);
  EXPECT_EQ(filter.GetCheckOutControls()[0], -1);
  const std::pair<short, int> storage[] = {{1, 0x840013}, {2, 0x9B0005}, {8, 0x84002E}, {9, 1},
                                           {10, 2},       {11, 3},       {12, 4},       {13, 5},
                                           {14, 6},       {15, 7},       {16, 0x840027}, {19, 0x7A007A},
                                           {20, 0x400828}, {86, 0x61001C}, {87, 0}};
  for (auto [control, want] : storage) EXPECT_EQ(filter.MapControlIDForHostStorage(control), want) << control;
  std::string items;
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 4);
  EXPECT_EQ(items, "None|PixelChooser|Sample A|Sample B");
  // The three popups are described with the descriptor's flag set; the layer defaults to none.
  for (uint32_t id : {kFlowFromID, kColorLoopID, kApplyPixelChooserID})
    EXPECT_EQ(filter.GetDescriptor(id).mReservedFlag, 1) << std::hex << id;
  EXPECT_EQ(filter.GetDefaultValue(kFlowLayerID).Int(), -1);
  EXPECT_FLOAT_EQ(filter.GetDefaultValue(kSampleBID + 1).Float(), 0.75f);
}

TEST_F(DaZodoruzuFilterTest, WidgetsAndTracker) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const auto calls = centredtest::Widgets(hosted);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].dial);
  EXPECT_EQ(calls[0].param, int(kRevolveColorsID));
  EXPECT_EQ(calls[0].angle, 0.0f);
  EXPECT_EQ(calls[0].centre, -1);
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorRed));
  EXPECT_FALSE(calls[1].dial);
  EXPECT_EQ(calls[1].param, int(kSmoothnessID));
  EXPECT_EQ(calls[1].angle, 15.0f);
  EXPECT_EQ(calls[1].centre, -1);
  EXPECT_TRUE(centredtest::SameColour(calls[1].colour, kOverlayColorBlue));
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());

  for (auto [item, id] : {std::pair{3, 0x7A0076}, {2, 0x7A0074}, {1, 0x610005}, {0, 0}}) {
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      EXPECT_EQ(shell.GetMTApplyParam(0), id) << item;
      EXPECT_EQ(shell.GetMTApplyParam(1), 0);
    });
  }
  hosted.Finish();
}

testhost::LayerSource Picture(int w = kW, int h = kH) { return stylizetest::GradientPicture(w, h); }

// A flow layer of rings about the middle, in red.
testhost::LayerSource Rings(int w = kW, int h = kH) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    const float r = std::hypot(float(x) - 20.0f, float(y) - 15.0f);
    return PF_PixelFloat{1.0f, 0.5f + 0.5f * std::sin(r * 0.7f), 0.2f, 0.9f};
  };
  return layer;
}

void BindFlow(HostedFilter& h, const testhost::LayerSource& layer) {
  h.effect.Params().BindLayer(h.IndexOf(kFlowLayerID), std::make_shared<testhost::LayerSource>(layer));
}

using Setting = std::function<void(HostedFilter&)>;

struct Rendered {
  std::vector<Pix> pixels;
  PF_Err err = 0;
};

// One render; Finish checks that every checkout was checked in and every world given back.
Rendered RenderWith(const Setting& set, const testhost::LayerSource& source = Picture(), int32_t worlds = -1) {
  HostedFilter hosted(kFilterID);
  hosted.BindSource(source);
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  set(hosted);
  testhost::OwnedWorld out;
  hosted.host.Worlds().FailAllocationAfter(worlds);
  Rendered r;
  r.err = hosted.Render(out);
  hosted.host.Worlds().FailAllocationAfter(-1);
  const PF_LayerDef& w = out.World();
  for (int y = 0; r.err == 0 && y < w.height; ++y) {
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    r.pixels.insert(r.pixels.end(), row, row + w.width);
  }
  out.Release();
  hosted.Finish();
  return r;
}

std::vector<Pix> Render(const Setting& set) { return RenderWith(set).pixels; }

// The source in build units, as the filter receives it.
std::vector<Pix> SourcePixels() { return Render([](HostedFilter& h) { h.SetSlider(kMixID, 100); }); }

// The flow layer is the flow when there is one, the source otherwise; "Mix with Original" 100
// gives the source back; "Normal" composites nothing whatever "Apply Mix" says.
TEST_F(DaZodoruzuFilterTest, TheFlowLayerOrTheSource) {
  const std::vector<Pix> source = SourcePixels();
  const std::vector<Pix> own = Render([](HostedFilter&) {});
  EXPECT_GT(Largest(own, source), 0.1 * double(kBuildWhiteLevel));
  auto red = [](const testhost::LayerSource* flow) {
    return [flow](HostedFilter& h) {
      h.SetPopup(kFlowFromID, kFlowRed);
      if (flow != nullptr) BindFlow(h, *flow);
    };
  };
  const testhost::LayerSource rings = Rings(), picture = Picture();
  const std::vector<Pix> byRings = Render(red(&rings));
  EXPECT_GT(Largest(byRings, Render(red(nullptr))), 10 * kLevel);
  EXPECT_EQ(Largest(Render(red(&picture)), Render(red(nullptr))), 0.0);
  // The rings' flow is symmetric about the middle column: so is the picture they pick.
  for (int y = 0; y < kH; ++y)
    EXPECT_LE(centredtest::Distance(byRings[size_t(y * kW + 17)], byRings[size_t(y * kW + 23)]), kLevel) << y;
  EXPECT_EQ(Largest(own, Render([](HostedFilter& h) { h.SetSlider(kApplyMixID, 37); })), 0.0);
}

// "Lighten" at "Apply Mix" 100 keeps the larger of the (opaque) source and the recoloured
// picture in each channel.
TEST_F(DaZodoruzuFilterTest, ApplyModeComposesWithTheSource) {
  const testhost::LayerSource opaque = centredtest::Stripes(kW, kH);
  auto with = [](int mode) {
    return [=](HostedFilter& h) {
      BindFlow(h, Rings());
      h.SetPopup(kApplyModeID, mode);
    };
  };
  const std::vector<Pix> plain = RenderWith(with(0), opaque).pixels, lighter = RenderWith(with(1), opaque).pixels;
  const std::vector<Pix> source = RenderWith([](HostedFilter& h) { h.SetSlider(kMixID, 100); }, opaque).pixels;
  ASSERT_EQ(plain.size(), source.size());
  double worst = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    worst = std::max(worst, std::fabs(double(lighter[i].red) - std::max(double(plain[i].red), double(source[i].red))));
    worst = std::max(worst, std::fabs(double(lighter[i].blue) - std::max(double(plain[i].blue), double(source[i].blue))));
  }
  EXPECT_LE(worst, kLevel);
  EXPECT_GT(Largest(plain, lighter), 10 * kLevel);
}

// The chooser's hard box (weight 1 inside, 0 outside, from the centre to near the bottom-right
// corner). "Blend" shows the effect inside only; "Flow" and the fades change the flow but
// never limit where the effect applies.
TEST_F(DaZodoruzuFilterTest, TheChoosersFourWays) {
  auto chosen = [](int mode) {
    return [=](HostedFilter& h) {
      h.SetPopup(pixelchooser::kViewModeID, 1);
      h.SetPopup(pixelchooser::kShapeID, 1);  // "Inside Rectangle"
      h.SetSlider(pixelchooser::kRegionBlendID, 0);
      h.SetPopup(kApplyPixelChooserID, mode);
    };
  };
  const std::vector<Pix> source = SourcePixels(), plain = Render([](HostedFilter&) {});
  const std::vector<Pix> blend = Render(chosen(kChooserBlend));
  const std::pair<int, int> outside[] = {{2, 2}, {5, 20}, {30, 3}}, inside[] = {{kW - 4, kH - 3}, {kW / 2 + 3, kH / 2 + 3}};
  auto at = [](const std::vector<Pix>& p, std::pair<int, int> xy) { return p[size_t(xy.second * kW + xy.first)]; };
  for (auto xy : outside) EXPECT_LE(centredtest::Distance(at(blend, xy), at(source, xy)), kLevel);
  for (auto xy : inside) EXPECT_LE(centredtest::Distance(at(blend, xy), at(plain, xy)), kLevel);
  // Outside the box the weight is 0: "Flow" shows entry 0 everywhere there, "Fade to A" too,
  // "Fade to B" entry 256: none of them is the source.
  const std::vector<Pix> flow = Render(chosen(kChooserFlow)), toA = Render(chosen(kChooserFadeToA)),
                         toB = Render(chosen(kChooserFadeToB));
  for (auto xy : outside) {
    EXPECT_GT(centredtest::Distance(at(flow, xy), at(source, xy)), 10 * kLevel);
    EXPECT_LE(centredtest::Distance(at(flow, xy), at(toA, xy)), kLevel);
    EXPECT_LE(centredtest::Distance(at(toB, xy), at(toB, outside[0])), kLevel);
  }
  EXPECT_GT(centredtest::Distance(at(toA, outside[0]), at(toB, outside[0])), 10 * kLevel);
  for (auto xy : inside) EXPECT_LE(centredtest::Distance(at(toA, xy), at(plain, xy)), kLevel);
}

// The tracker's "Sample A" item drives "Sample A" as the point itself does.
TEST_F(DaZodoruzuFilterTest, TheTrackerDrivesSampleA) {
  constexpr uint32_t kTrackerPointID = 0x400002;
  auto tracked = [](bool track, double x, double y) {
    return [=](HostedFilter& h) {
      h.effect.Params().SetPoint(h.IndexOf(kTrackerPointID), 31, 7);
      h.effect.Params().SetPoint(h.IndexOf(kSampleAID), x, y);
      if (track) {
        h.SetPopup(AEMotionTrackerFilter::kApplyID, 2);
        ASSERT_EQ(h.dispatcher.UserChangedParam(h.IndexOf(AEMotionTrackerFilter::kApplyID)), 0);
      }
    };
  };
  const std::vector<Pix> moved = Render(tracked(true, 10, 8));
  EXPECT_LE(Largest(moved, Render(tracked(false, 31, 7))), BuildTraits::kIsInteger ? 0.0 : 1e-6);
  EXPECT_GT(Largest(moved, Render(tracked(false, 10, 8))), 10 * kLevel);
}

// Ends of the ranges, tiny layers and flow layers smaller than the source: every render
// succeeds with the checkouts balanced (Finish).
TEST_F(DaZodoruzuFilterTest, RangeEndsAndTinyLayers) {
  for (auto [w, h] : {std::pair{kW, kH}, {1, 1}, {1, 48}, {4, 1}}) {
    for (double smoothness : {0.0, 511.0}) {
      for (double revolve : {35999.0, -35999.0}) {
        for (int flow : {0, 1, 2}) {  // none, smaller, one pixel
          SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(flow));
          const Rendered r = RenderWith(
              [&](HostedFilter& hosted) {
                hosted.SetSlider(kSmoothnessID, smoothness);
                hosted.SetSlider(kRevolveColorsID, revolve);
                hosted.SetPopup(kColorLoopID, kLoopBAB);
                hosted.SetPopup(pixelchooser::kViewModeID, 1);
                hosted.SetPopup(kApplyPixelChooserID, kChooserFadeToB);
                if (flow == 1) BindFlow(hosted, Rings(std::max(1, w / 2), std::max(1, h - 3)));
                if (flow == 2) BindFlow(hosted, Rings(1, 1));
              },
              Picture(w, h));
          EXPECT_EQ(r.err, 0);
          EXPECT_EQ(r.pixels.size(), size_t(w * h));
        }
      }
    }
  }
}

// The host failing its worlds from some allocation on: every failure is the render's answer
// and what was checked out is checked in (Finish). A bound flow layer adds allocations that
// can fail, its checkout first, and those refusals are answered too.
TEST_F(DaZodoruzuFilterTest, AHostFailingItsWorldsIsAnswered) {
  auto failures = [](bool bound) {
    int failed = 0;
    for (int32_t allowed = 0; allowed < 8; ++allowed) {
      SCOPED_TRACE(std::to_string(bound) + " " + std::to_string(allowed));
      const Rendered r = RenderWith(
          [&](HostedFilter& h) {
            if (bound) BindFlow(h, Rings(kW - 5, kH - 3));
          },
          Picture(), allowed);
      // The failures come first: from the first success on, nothing is short.
      if (r.err != 0) {
        EXPECT_EQ(failed++, allowed);
      }
    }
    return failed;
  };
  EXPECT_GT(failures(true), failures(false));
}

}  // namespace
