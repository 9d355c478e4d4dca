// The graph overlay after a render that analysed a sound layer: drawn over a test picture,
// plain and on its black backing (both written to build/golden/beat_reactor_graph.png for a
// person to look at), kept off
// by "Show Graph" "No", and drawn without bars only when forced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ReactorOutputFixture.h"
#include "image/PixWorld.h"
#include "params/ParamDescriptionOwner.h"
#include "reactor/AudioGraphOverlay.h"
#include "reactor/ReactorKeyFrameOutput.h"
#include "testhost/PngEncoder.h"
#include "testhost/TestPicture.h"

namespace reactortest {
namespace {

namespace fs = std::filesystem;
using namespace GEN2;

void PaintPicture(const PixWorld& frame) {
  const int w = int(frame.GetWidth()), h = int(frame.GetHeight());
  for (int y = 0; y < h; ++y) {
    PixFloat* row = frame.Line(y).pixels;
    for (int x = 0; x < w; ++x) {
      const PF_PixelFloat p = testhost::TestPicturePixel(w, h, x, y);
      row[x] = PixFloat{{p.alpha, p.red, p.green, p.blue}};
    }
  }
}

std::vector<PixFloat> Snapshot(const PixWorld& frame) {
  std::vector<PixFloat> all;
  for (int y = 0; y < frame.GetHeight(); ++y)
    all.insert(all.end(), frame.Line(y).pixels, frame.Line(y).pixels + frame.GetWidth());
  return all;
}

void DrawGraph(ReactorTestFilter& f, bool force) {
  ParamDescriptionOwner owner;
  InternalReactorParams params(&f, &owner, &f);
  Internal_RenderAudioGraph(*f.mDestination, params, force);
}

// One render with a 64-bar panel between the given rows (fractions of the frame), slot B
// linked to slot A's box and slot C on a box of its own; the picture before and after.
struct PanelRender {
  std::vector<PixFloat> before, after;
  OutputRun run;
};

class ReactorGraphOverlay : public ReactorOutputTest {
 protected:
  static PanelRender RenderPanel(int width, int height, int show, double top, double bottom);
};

PanelRender ReactorGraphOverlay::RenderPanel(int width, int height, int show, double top, double bottom) {
  Hosted hosted;
  hosted.UsePicture(width, height);
  hosted.Popup(kBRShowGraph, show);
  hosted.Slider(kBRGraphOpacity, 80.0);
  hosted.Point(kBRGraphTopLeft, 0.05, top);
  hosted.Point(kBRGraphBottomRight, 0.95, bottom);
  hosted.Popup(kBRFrequencyResolution, 1);
  hosted.Point(kBRSamplerCorner1, 0.1, 0.3);
  hosted.Point(kBRSamplerCorner2, 0.3, 0.9);
  hosted.Popup(kBRApplyParameter + 1, 2);
  hosted.Popup(kBRSampler + 1, int(kSamplerLinkToA));
  hosted.Popup(kBRApplyParameter + 2, 3);
  hosted.Point(kBRSamplerCorner1 + 2, 0.55, 0.5);
  hosted.Point(kBRSamplerCorner2 + 2, 0.8, 0.7);
  PanelRender result;
  result.run = Run(
      hosted, 2400, [](ReactorTestFilter& f) { PaintPicture(*f.mDestination); },
      [&](ReactorTestFilter& f) {
        result.before = Snapshot(*f.mDestination);
        DrawGraph(f, false);
        result.after = Snapshot(*f.mDestination);
      });
  Finish(hosted.reactor);
  return result;
}

TEST_F(ReactorGraphOverlay, PanelsOverATestPicture) {
  constexpr int kW = 480, kH = 270;
  const PanelRender plain = RenderPanel(kW, kH, 0, 0.05, 0.5);
  const PanelRender backed = RenderPanel(kW, kH, int(kShowGraphWithBlackBackground), 0.5, 0.95);
  for (const PanelRender* r : {&plain, &backed}) {
    ASSERT_TRUE(r->run.built);
    ASSERT_EQ(r->run.graph.size(), 64u);
    ASSERT_EQ(r->after.size(), size_t(kW) * kH);
    // Three slots in use, each with a level.
    for (int s = 0; s < 3; ++s) EXPECT_GE(r->run.levels[s], 0.0f) << s;
  }
  // Each panel stays in its half of the frame.
  const auto rowsSame = [&](const PanelRender& r, int from, int to) {
    for (int y = from; y < to; ++y) {
      if (std::memcmp(&r.after[size_t(y) * kW], &r.before[size_t(y) * kW], kW * sizeof(PixFloat)) != 0) return false;
    }
    return true;
  };
  EXPECT_TRUE(rowsSame(plain, kH / 2 + 2, kH));
  EXPECT_FALSE(rowsSame(plain, 0, kH / 2));
  EXPECT_TRUE(rowsSame(backed, 0, kH / 2 - 2));
  // The backing is opaque black where no bar reaches: the panel's top left inside the outline.
  const PixFloat corner = backed.after[size_t(kH / 2 + 4) * kW + 30];
  EXPECT_EQ(corner.alpha, 1.0f);
  EXPECT_EQ(corner.red + corner.green + corner.blue, 0.0f);

  std::vector<uint8_t> rgba;
  for (const PanelRender* r : {&plain, &backed}) {
    for (const PixFloat& p : r->after) {
      for (float c : {p.red, p.green, p.blue, p.alpha}) rgba.push_back(uint8_t(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f));
    }
  }
  const fs::path golden = fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "golden";
  fs::create_directories(golden);
  const std::vector<uint8_t> png = testhost::png::EncodeRgba(kW, 2 * kH, rgba);
  std::ofstream(golden / "beat_reactor_graph.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

TEST_F(ReactorGraphOverlay, NoGraphValuesDrawNothingUnlessForcedWhileAGraphIsAskedFor) {
  struct Case {
    bool enabled;
    int show;
    bool force;
    bool drawn;
  };
  for (const Case& c : {Case{true, 1, false, false}, Case{true, 1, true, false}, Case{false, 0, false, false},
                        Case{false, 0, true, true}, Case{true, 0, false, true}}) {
    Hosted hosted;
    hosted.UsePicture(64, 48);
    hosted.Checkbox(kBREnable, c.enabled);
    hosted.Popup(kBRShowGraph, c.show);
    bool drawn = false;
    Run(hosted, 2400, [](ReactorTestFilter& f) { PaintPicture(*f.mDestination); },
        [&](ReactorTestFilter& f) {
          const std::vector<PixFloat> before = Snapshot(*f.mDestination);
          DrawGraph(f, c.force);
          const std::vector<PixFloat> after = Snapshot(*f.mDestination);
          drawn = std::memcmp(before.data(), after.data(), before.size() * sizeof(PixFloat)) != 0;
        });
    EXPECT_EQ(drawn, c.drawn) << c.enabled << " " << c.show << " " << c.force;
    Finish(hosted.reactor);
  }
}

}  // namespace
}  // namespace reactortest
