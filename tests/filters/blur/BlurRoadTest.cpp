// The family's render road around a known renderer (colours inverted): the final mix with the
// source, the abort checks and the "Compare" split screen, in each depth. A filter of the
// family whose renderer is replaced stands in for the real ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/channelblur/ChannelBlurFilter.h"
#include "image/PixWorld.h"
#include "image/PixelTraits.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/host/ProgressReporter.h"
#include "shell/host/ReporterPassProgress.h"
#include "shell/registry/AERegistry.h"
#include "shell/render/SplitScreenFilter.h"

namespace {

// An identifier no class of the suite claims.
constexpr int32_t kRoadFilterID = 170;

struct RoadKnobs {
  BlurRoadOptions options;
  int renders = 0;
  std::vector<Pix> source, input, rendered;
  int width = 0;
  // When set, the renderer reports through the shell's progress as the blur passes do, with
  // the user stopping at that report.
  testhost::Host* stopInPasses = nullptr;
};
RoadKnobs& Knob() {
  static RoadKnobs knobs;
  return knobs;
}

std::vector<Pix> PixelsOf(const PixWorld& world) {
  std::vector<Pix> pixels;
  for (int y = 0; y < world.GetHeight(); ++y) {
    const Pix* row = world.Line(y).pixels;
    pixels.insert(pixels.end(), row, row + world.GetWidth());
  }
  return pixels;
}

class RoadFilter : public ChannelBlurFilterNS::ChannelBlurFilter {
 public:
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    Knob().source = PixelsOf(source);
    return RenderRoad(source, dest, Knob().options, [&](const PixWorld& input) {
      ++Knob().renders;
      if (Knob().stopInPasses != nullptr) {
        Knob().stopInPasses->Abort().FromCall(1);  // the next check
        ProgressReporter reporter(this, 0.0f, 1.0f, 1);
        ReporterPassProgress passes(reporter);
        passes.progress(3, 4, 0.0, 1.0);
      }
      Knob().width = int(input.GetWidth());
      Knob().input = PixelsOf(input);
      for (int y = 0; y < dest.GetHeight(); ++y) {
        const Pix* s = input.Line(y).pixels;
        Pix* d = dest.Line(y).pixels;
        for (int x = 0; x < dest.GetWidth(); ++x) {
          d[x] = s[x];
          d[x].red = PixelTraits<Pix>::Channel(PixelTraits<Pix>::kWhite - s[x].red);
          d[x].green = PixelTraits<Pix>::Channel(PixelTraits<Pix>::kWhite - s[x].green);
        }
      }
      Knob().rendered = PixelsOf(dest);
    });
  }
};

FilterShell* CreateRoadFilter() { return new RoadFilter(); }

class BlurRoad : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    Knob() = RoadKnobs{};
    AERegistry::RegisterFilter(kRoadFilterID, &CreateRoadFilter, nullptr);
  }
  void TearDown() override {
    AERegistry::UnregisterFilter(kRoadFilterID);
    Knob() = RoadKnobs{};
    FilterHostTest::TearDown();
  }
};

constexpr int kW = 24, kH = 10;

testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{float(x) / (kW - 1), float(y) / (kH - 1), 0.25f, x < 4 ? 0.0f : float(x) / (kW - 1)};
  };
  return layer;
}

// Road filters store their controls under earlier identifiers: find them as the filter does.
struct HostedRoad : filtertest::HostedFilter {
  HostedRoad() : HostedFilter(kRoadFilterID) {}
};

std::vector<Pix> OutputPixels(const testhost::OwnedWorld& out) {
  std::vector<Pix> pixels;
  const PF_LayerDef& w = out.World();
  for (int y = 0; y < w.height; ++y) {
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    pixels.insert(pixels.end(), row, row + w.width);
  }
  return pixels;
}

double Distance(const Pix& a, const Pix& b) {
  return std::max({std::fabs(double(a.alpha) - double(b.alpha)), std::fabs(double(a.red) - double(b.red)),
                   std::fabs(double(a.green) - double(b.green)), std::fabs(double(a.blue) - double(b.blue))});
}

// The mix slider is stored under its table identifier: the host index follows the table.
constexpr int kMixControl = 20;

TEST_F(BlurRoad, MixZeroKeepsTheRenderersOutputAndHundredGivesTheSource) {
  for (double mix : {0.0, 100.0}) {
    Knob() = RoadKnobs{};
    HostedRoad hosted;
    hosted.BindSource(Picture());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.effect.Params().SetFixed(kMixControl, mix);
    testhost::OwnedWorld out;
    ASSERT_EQ(hosted.Render(out), 0);
    ASSERT_EQ(Knob().renders, 1);
    const std::vector<Pix> got = OutputPixels(out);
    std::vector<Pix> want = mix == 0.0 ? Knob().rendered : Knob().input;
    ASSERT_EQ(got.size(), want.size());
    // A clear pixel's colour is no part of the picture (the integer builds clear it).
    for (size_t i = 0; i < want.size(); ++i) {
      if (want[i].alpha == 0) want[i] = got[i];
    }
    // The alpha-aware mix divides by alpha: the source comes back within float rounding.
    const double tolerance = mix == 0.0 || BuildTraits::kIsInteger ? 0.0 : 1e-6;
    for (size_t i = 0; i < got.size(); ++i) {
      ASSERT_LE(Distance(got[i], want[i]), tolerance)
          << "mix " << mix << " pixel " << i << " got " << double(got[i].alpha) << "," << double(got[i].red) << ","
          << double(got[i].green) << "," << double(got[i].blue) << " want " << double(want[i].alpha) << ","
          << double(want[i].red) << "," << double(want[i].green) << "," << double(want[i].blue);
    }
    out.Release();
    hosted.Finish();
  }
}

TEST_F(BlurRoad, AStopBeforeRenderingAnswers517AndRendersNothing) {
  HostedRoad hosted;
  hosted.BindSource(Picture());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.host.Abort().FromCall(1);
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.Render(out), PF_Interrupt_CANCEL);
  EXPECT_EQ(Knob().renders, 0);
  hosted.host.Abort().Never();
  out.Release();
  hosted.Finish();
}

// The passes' progress reaches the host through the shell's reporter, and the user's stop
// passes through them and ends the render (the shell handles the 517 thrown).
TEST_F(BlurRoad, ThePassesProgressReachesTheHostAndItsStopEndsTheRender) {
  HostedRoad hosted;
  hosted.BindSource(Picture());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  Knob().stopInPasses = &hosted.host;
  testhost::OwnedWorld out;
  const PF_Err result = hosted.Render(out);
  EXPECT_TRUE(result == 0 || result == PF_Interrupt_CANCEL) << result;
  EXPECT_EQ(Knob().renders, 1);
  EXPECT_TRUE(Knob().rendered.empty()) << "the renderer went on after the stop";
  const auto reports = hosted.host.Abort().Progress();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(7500, 10000));
  hosted.host.Abort().Never();
  out.Release();
  hosted.Finish();
}

TEST_F(BlurRoad, SideBySideShowsTheSourceBesideTheEffect) {
  HostedRoad hosted;
  hosted.BindSource(Picture());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(compare::kModeID, compare::kSideBySide);
  testhost::OwnedWorld out;
  ASSERT_EQ(hosted.Render(out), 0);
  ASSERT_EQ(Knob().renders, 1);
  const std::vector<Pix> got = OutputPixels(out);
  // "Slide" 50 and no offset: both halves show the columns from round(W / 4) on.
  const int half = kW / 2, start = int(std::lround(kW / 4.0));
  for (int y = 0; y < kH; ++y) {
    for (int k = 0; k < half; ++k) {
      const size_t at = size_t(y * kW);
      const Pix g = got[at + size_t(k)], w = Knob().input[at + size_t(start + k)];
      ASSERT_EQ(Distance(g, w), 0.0) << k << " got " << double(g.alpha) << "," << double(g.red) << "," << double(g.green)
                                     << " want " << double(w.alpha) << "," << double(w.red) << "," << double(w.green);
      ASSERT_EQ(Distance(got[at + size_t(half + k)], Knob().rendered[at + size_t(start + k)]), 0.0) << k;
    }
  }
  out.Release();
  hosted.Finish();
}

// The pixel chooser around the effect.
namespace chooser {
constexpr uint32_t kViewModeID = 0x610021, kApplyID = 0x610022, kShapeID = 0x610004;
constexpr int kOn = 1, kViewChosenPixels = 2, kInsideRectangle = 1;
constexpr int kPreEffect = 1, kBoth = 2;
}  // namespace chooser

TEST_F(BlurRoad, AChooserViewModeShowsTheChoosersViewWithoutRendering) {
  HostedRoad hosted;
  hosted.BindSource(Picture());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(chooser::kViewModeID, chooser::kViewChosenPixels);
  hosted.SetPopup(chooser::kShapeID, chooser::kInsideRectangle);
  testhost::OwnedWorld out;
  ASSERT_EQ(hosted.Render(out), 0);
  EXPECT_EQ(Knob().renders, 0);
  out.Release();
  hosted.Finish();
}

// Pre-Effect renders the chosen part of the source and lays the result over the untouched
// source; Both weights the final mix too. Outside the chosen box the source shows unchanged,
// also where it is partly transparent and with "Mix with Original".
TEST_F(BlurRoad, PreEffectAndBothRenderTheWeightedCopyOverTheSource) {
  for (const auto& [apply, mix] : {std::pair{chooser::kPreEffect, 0.0}, {chooser::kBoth, 0.0},
                                   {chooser::kPreEffect, 50.0}, {chooser::kBoth, 50.0}}) {
    SCOPED_TRACE("apply " + std::to_string(apply) + " mix " + std::to_string(mix));
    Knob() = RoadKnobs{};
    HostedRoad hosted;
    hosted.BindSource(Picture());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetPopup(chooser::kViewModeID, chooser::kOn);
    hosted.SetPopup(chooser::kShapeID, chooser::kInsideRectangle);
    hosted.SetPopup(chooser::kApplyID, apply);
    hosted.effect.Params().SetFixed(kMixControl, mix);
    testhost::OwnedWorld out;
    ASSERT_EQ(hosted.Render(out), 0);
    ASSERT_EQ(Knob().renders, 1);
    const std::vector<Pix> got = OutputPixels(out);
    // A partly transparent pixel outside the default box (centre to near the bottom-right).
    const size_t outside = size_t(kW + 5);
    ASSERT_GT(Knob().source[outside].alpha, 0);
    ASSERT_LT(Knob().source[outside].alpha, PixelTraits<Pix>::kWhite);
    EXPECT_EQ(Knob().input[outside].alpha, 0) << "the weighted copy is clear outside the box";
    // The float build's alpha-aware mix divides by alpha: within its rounding.
    EXPECT_LE(Distance(got[outside], Knob().source[outside]), BuildTraits::kIsInteger ? 0.0 : 1e-6);
    const size_t inside = size_t((kH - 3) * kW + kW - 4);
    EXPECT_GT(Knob().input[inside].alpha, 0);
    EXPECT_NE(Distance(got[inside], got[outside]), 0.0);
    out.Release();
    hosted.Finish();
  }
}

}  // namespace
