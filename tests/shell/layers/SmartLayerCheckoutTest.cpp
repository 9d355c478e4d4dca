// A smart render takes the layers its pre-render checked out from the host by checkout
// identifier; other times and reference-only layers are checked out as parameters.
#include <gtest/gtest.h>

#include "image/PixelTraits.h"
#include "shell/layers/ShellLayer.h"
#include "shell/params/TableFilter.h"
#include "shell/render/RenderEntry.h"
#include "shell/render/RenderTestFilter.h"

using namespace paramtest;

namespace {

class SmartLayerCheckout : public TableFilterTest {};

// The defaults describe a look that never took place. If the action never meets a smart render,
// valid stays false and the expectations on it fail, so an unrun action cannot pass unnoticed.
struct Seen {
  bool valid = false;
  bool fromPreRender = false;
  int width = 0, height = 0;
  int64_t frameTime = -1;
  double red = -1.0;  // of pixel (3, 2)
};

// Copies plain values out of the layer, because each ShellLayer in the test is a temporary that is
// gone once its statement ends. An invalid layer returns before World() is touched, leaving the
// size at 0 and red at -1.
Seen Look(const ShellLayer& layer) {
  Seen seen{layer.IsValid(), layer.IsFromPreRender(), 0, 0, layer.FrameTime()};
  if (!layer.IsValid()) return seen;
  seen.width = layer.World().GetWidth();
  seen.height = layer.World().GetHeight();
  const Pix& p = layer.World().Line(2).pixels[3];
  // Dividing by white turns the channel into a fraction, so one expected colour serves whichever
  // pixel type Pix is.
  seen.red = static_cast<double>(p.red) / static_cast<double>(PixelTraits<Pix>::kWhite);
  return seen;
}

TEST_F(SmartLayerCheckout, SmartRendersTakeLayersFromThePreRenderCheckouts) {
  Filter().descriptions = {{Id(1), Word(0, 19)}, {Id(2), Word(0, 59)}};
  Filter().table = {Entry(Id(1), "Second Layer"), Entry(Id(2), "Reference Layer")};
  InstallRenderEntryHooks();
  testhost::HostProfile profile = testhost::HostProfile::AfterEffects();
  profile.mWorldFormat = rendertest::ModuleFormat();
  HostedEffect hosted(profile);
  // The three layers differ in size, 64x48, 20x10 and 30x12, so a width alone tells which layer an
  // identifier delivered.
  hosted.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(rendertest::GradientLayer(64, 48)));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().BindLayer(1, std::make_shared<testhost::LayerSource>(rendertest::GradientLayer(20, 10)));
  hosted.effect.Params().BindLayer(2, std::make_shared<testhost::LayerSource>(rendertest::GradientLayer(30, 12)));
  Seen now, source, later, reference;
  Filter().action = [&](FilterShell& f) {
    if (f.GetCommand() != PF_Cmd_SMART_RENDER) return;
    now = Look(ShellLayer(&f, 1, 0, 0));
    source = Look(ShellLayer(&f, 0, 0, 0));
    later = Look(ShellLayer(&f, 1, 0, 0, 3.0f, false, true, 0, ShellLayer::kLayerEndDefault, false));
    reference = Look(ShellLayer(&f, 2, 0, 0));
  };
  {
    // The inner scope destroys the output world before the teardown and leak check below.
    testhost::OwnedWorld out;
    ASSERT_EQ(hosted.dispatcher.RenderSmart(0, &out), 0);
  }
  // The action captures locals of this test by reference, so it is dropped as soon as the render
  // is done.
  Filter().action = nullptr;
  // Allows slightly more than one step of the pixel type. With a white of 255 that is about 0.004.
  const double tol = 1.01 / static_cast<double>(PixelTraits<Pix>::kWhite) + 1e-6;
  const double red = rendertest::LayerColour(0, 3, 2).red;
  EXPECT_TRUE(now.valid && now.fromPreRender);
  EXPECT_EQ(now.width, 20);
  EXPECT_EQ(now.height, 10);
  EXPECT_NEAR(now.red, red, tol);
  EXPECT_TRUE(source.valid && source.fromPreRender);
  EXPECT_EQ(source.width, 64);
  EXPECT_TRUE(later.valid);
  EXPECT_FALSE(later.fromPreRender);  // another time: a parameter checkout
  EXPECT_EQ(later.frameTime, 3);
  EXPECT_EQ(later.width, 20);
  EXPECT_TRUE(reference.valid);
  EXPECT_FALSE(reference.fromPreRender);  // the pre-render leaves reference-only layers alone
  EXPECT_EQ(reference.width, 30);
  EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
  hosted.host.CheckLeaks();
  // No pixels of an identifier the pre-render never checked out were asked for.
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
}

}  // namespace
