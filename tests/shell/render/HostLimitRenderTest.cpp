// A filter that declared more parameters than the host takes renders no effect: the frame is
// its source with "This filter is not supported in this host." over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "compat/ui/ScriptedUi.h"
#include "image/XIImageAE.h"
#include "image/text/PngSnapshot.h"
#include "shell/params/TableFilter.h"
#include "shell/render/RenderEntry.h"
#include "shell/render/RenderTestFilter.h"

using namespace paramtest;

namespace {

class HostLimitRender : public TableFilterTest {};

TEST_F(HostLimitRender, DroppedParametersShowTheSourceAndSaySo) {
  constexpr int32_t kW = 400, kH = 300;
  Filter().descriptions = {{Id(1), Slider(0.0f, 1.0f, 0.5f)}};
  Filter().table.assign(130, Entry(Id(1), "Same"));  // the host takes 128
  InstallRenderEntryHooks();
  testhost::HostProfile profile = testhost::HostProfile::Application(PF_APPL_ID_OFX, 13, 2);
  profile.mWorldFormat = rendertest::ModuleFormat();
  profile.mSmartRender = false;
  HostedEffect hosted(profile);
  hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(rendertest::GradientLayer(kW, kH)));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  bool dropped = false;
  Filter().action = [&](FilterShell& f) {
    if (f.GetCommand() == PF_Cmd_RENDER) dropped = f.TooManyParameters();
  };
  testhost::OwnedWorld out;
  ui::ScriptedUi scripted;
  {
    ui::StInstallUi install(scripted);
    ASSERT_EQ(hosted.dispatcher.RenderLegacy(0, &out), 0);  // what every host sees
  }
  Filter().action = nullptr;
  EXPECT_TRUE(dropped);
  // A host that can tell an alert frame from a rendered one hears of it.
  const std::vector<ui::UiRequest> frames = scripted.RequestsOf(ui::UiRequest::kAlertFrame);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].mText, "This filter is not supported in this host.");
  const PF_LayerDef& world = out.World();
  ASSERT_EQ(world.width, kW);
  const double tol = rendertest::Tolerance(world);
  int changed = 0;
  int32_t left = kW, right = -1, top = kH, bottom = -1;
  for (int32_t y = 0; y < kH; ++y) {
    for (int32_t x = 0; x < kW; ++x) {
      const PF_PixelFloat got = rendertest::ReadPixel(world, x, y);
      const PF_PixelFloat src = rendertest::LayerColour(0, x, y);
      ASSERT_NEAR(got.alpha, 1.0, tol) << x << "," << y;
      if (std::fabs(got.red - src.red) <= tol && std::fabs(got.green - src.green) <= tol &&
          std::fabs(got.blue - src.blue) <= tol) {
        continue;
      }
      // Text is white over the source: every channel moves towards 1.
      ASSERT_GE(got.blue, src.blue - tol) << x << "," << y;
      ++changed;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_GT(changed, 200);
  // One centred line: the box is about as far from the left as from the right edge.
  EXPECT_NEAR(left, kW - 1 - right, 8);
  EXPECT_NEAR(top, kH - 1 - bottom, 8);
  EXPECT_LT(bottom - top, kH / 4);
  XIImageAE image(&world, true);
  PixWorld wrapped(&image);
  snapshot::Write(wrapped, "not_supported_in_host_" + std::to_string(kBuildBitsPerPixel));
  EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
}

}  // namespace
