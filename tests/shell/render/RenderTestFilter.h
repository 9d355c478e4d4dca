// A test-only filter whose renderer is easy to predict: each source pixel lands centred in
// the output with red and blue swapped and green inverted; and helpers reading host worlds.
#pragma once

#include <atomic>
#include <functional>

#include "image/PixWorld.h"
#include "image/PixelTraits.h"
#include "params/KeyFrame.h"
#include "params/ParameterValue.h"
#include "shell/TestFilters.h"
#include "testhost/LayerSource.h"

namespace rendertest {

inline constexpr int32_t kRenderTestId = 230;
inline constexpr int32_t kNestedTestId = 231;
inline constexpr uint32_t kTrackOnTheFlyID = 0x40082A;

struct RenderKnobs {
  bool frameSetup = false;       // grow the output by 20 pixels on each side
  bool halfFrame = false;        // with frameSetup: an output of half the source's size instead
  PF_Err renderResult = 0;       // what Render answers after drawing
  bool generator = false;
  bool relaxedLocking = true;
  int renders = 0;
  int tracker = -1;              // RenderMotionTracker's answer; -1: no tracker
  bool hostAfterTracker = false; // a host object was installed while the tracker ran
  bool trackOnTheFly = false;    // the tracker's "Track On-the-Fly" check box
  int trackerRuns = 0;
  long sourceWidth = 0, sourceHeight = 0;
  // Called inside Render before drawing (layer checkouts of the layer tests).
  std::function<void(shelltest::ScriptedFilter&)> duringRender;
};
RenderKnobs& RenderKnob();

class RenderTestFilter : public shelltest::ScriptedFilter {
 public:
  PF_Err Render(const PixWorld& source, const PixWorld& destination) override {
    ++RenderKnob().renders;
    RenderKnob().sourceWidth = source.GetWidth();
    RenderKnob().sourceHeight = source.GetHeight();
    if (RenderKnob().duringRender) RenderKnob().duringRender(*this);
    using Channel = PixelTraits<Pix>::Channel;
    const Channel white = PixelTraits<Pix>::kWhite;
    const int ox = static_cast<int>((destination.GetWidth() - source.GetWidth()) / 2);
    const int oy = static_cast<int>((destination.GetHeight() - source.GetHeight()) / 2);
    for (int y = 0; y < source.GetHeight(); ++y) {
      if (y + oy < 0 || y + oy >= destination.GetHeight()) continue;
      const Pix* in = source.Line(y).pixels;
      Pix* out = destination.Line(y + oy).pixels;
      for (int x = 0; x < source.GetWidth(); ++x) {
        if (x + ox < 0 || x + ox >= destination.GetWidth()) continue;
        Pix p = in[x];
        p.green = static_cast<Channel>(white - p.green);
        std::swap(p.red, p.blue);
        out[x + ox] = p;
      }
    }
    return RenderKnob().renderResult;
  }
  bool HasFrameSetup() override { return RenderKnob().frameSetup; }
  PF_Err FrameSetup(FrameSetupData& data) override {
    if (RenderKnob().halfFrame) {
      data.width /= 2;
      data.height /= 2;
      return 0;
    }
    data.width += 40;
    data.height += 40;
    data.originX = 20;
    data.originY = 20;
    return 0;
  }
  bool HasMotionTracker() const override { return RenderKnob().tracker >= 0; }
  int RenderMotionTracker(const PixWorld&, const PixWorld&, unsigned*, short) override {
    RenderKnob().hostAfterTracker = GetHost() != nullptr;
    ++RenderKnob().trackerRuns;
    return RenderKnob().tracker;
  }
  void InitKeyFrame(KeyFrame* keyFrame) override {
    keyFrame->SetParameterInterpolation(kTrackOnTheFlyID, 4);
    keyFrame->SetParamValue(kTrackOnTheFlyID, ParameterValue::FromInt(RenderKnob().trackOnTheFly ? 1 : 0));
  }
  bool IsGeneratorType() override { return RenderKnob().generator; }
  bool EnableRelaxedLockingForNestedRenders() override { return RenderKnob().relaxedLocking; }
};

void RegisterRenderTestFilters();

// The layer's colour at (x, y): exact in every depth's steps.
PF_PixelFloat LayerColour(int32_t time, int32_t x, int32_t y);
testhost::LayerSource GradientLayer(int32_t width, int32_t height);
// What the filter makes of a layer colour.
PF_PixelFloat Rendered(const PF_PixelFloat& c);

// A pixel of a host world in its own format, as floats.
PF_PixelFloat ReadPixel(const PF_LayerDef& world, int32_t x, int32_t y);
// Fills a host world with an opaque colour no render produces.
void FillJunk(PF_LayerDef& world);
double Tolerance(const PF_LayerDef& world);

// The host world format of this build's module.
inline PF_PixelFormat ModuleFormat() {
  return kBuildBitsPerPixel == 32 ? PF_PixelFormat_ARGB32
                                  : kBuildBitsPerPixel == 64 ? PF_PixelFormat_ARGB64 : PF_PixelFormat_ARGB128;
}

}  // namespace rendertest
