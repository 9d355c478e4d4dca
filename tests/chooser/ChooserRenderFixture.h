// The chooser table filter rendering through the test host: its Render runs the test's action
// on the filter object, so a test sees the chooser's frame step as a filter's render does.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "chooser/ChooserHostFixture.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "testhost/LayerSource.h"
#include "testhost/OwnedWorld.h"

class CPathGroup;

namespace choosertest {

class ChooserRenderFilter;
using RenderAction = std::function<PF_Err(ChooserRenderFilter&, const PixWorld& source, const PixWorld& dest)>;
RenderAction& RenderHook();
// The control number GetPCSpecialControlNumber answers (-1: none).
int& SpecialControl();

class ChooserRenderFilter : public ChooserTableFilter {
 public:
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    return RenderHook() ? RenderHook()(*this, source, dest) : 0;
  }
  int GetPCSpecialControlNumber() override { return SpecialControl(); }
  ChannelProcessMap* Map() const { return mPixelChooserMap.get(); }
  const std::shared_ptr<CPathGroup>& MaskGroup() const { return mMaskPathGroup; }
  float BoxHalfWidth() const { return mBoxHalfWidth; }
  bool MatteLayerUsed() const { return mMatteLayerUsed; }
};

// The world format of this build's module.
PF_PixelFormat ModuleFormat();
testhost::HostProfile RenderProfile(bool smart);
// A layer whose pixels the test gives as floats (white 1).
std::shared_ptr<testhost::LayerSource> PatternLayer(int width, int height,
                                                    std::function<PF_PixelFloat(int x, int y)> pixel);

// The rows of the chooser's curve, for filters with HasCurve.
std::vector<AEParamInfo> CurveRows();

class ChooserRenderTest : public ChooserHostTest {
 protected:
  static constexpr int kLayerWidth = 64, kLayerHeight = 48;
  void SetUp() override;
  void TearDown() override;
  // A chooser set up on a 64 x 48 layer whose red and green rise across and down, blue 0.5.
  static std::unique_ptr<HostedChooser> Hosted(bool smart = false);
  static void Slider(HostedChooser& h, uint32_t id, double v) { h.effect.Params().SetFixed(h.IndexOf(id), v); }
  // A point in fractions of the layer.
  static void Point(HostedChooser& h, uint32_t id, double x, double y) {
    h.effect.Params().SetPoint(h.IndexOf(id), x * kLayerWidth, y * kLayerHeight);
  }
  // Renders one frame (legacy or smart as the profile says) with action inside Render; the
  // output stays in out.
  static PF_Err RenderWith(HostedChooser& hosted, testhost::OwnedWorld& out, const RenderAction& action);
};

}  // namespace choosertest
