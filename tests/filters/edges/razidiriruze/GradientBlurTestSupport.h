// The Razidiri Ruze renderer's fixture: a bare key frame holding the filter's values (the
// points as fractions of the layer, as the host stores them) and one render into a world.
#pragma once

#include <cstdint>

#include "filters/edges/razidiriruze/GradientBlurIds.h"
#include "filters/edges/razidiriruze/GradientBlurParams.h"
#include "filters/edges/razidiriruze/GradientBlurRenderer.h"
#include "image/PixWorld.h"
#include "ui/spot/ValueKeyFrame.h"

namespace gradientblurtest {

struct Knobs {
  int32_t quality = 2, compositing = 0, preview = 0, geometry = 0, cycle = 0, layerEdge = 0;
  bool blurAlpha = false;
  float scale = 100.0f, stretch = 0.0f, phase = 0.0f, ease = 0.0f;
  // Fractions of the layer's width and height.
  float x[4] = {0.3f, 0.45f, 0.55f, 0.7f};
  float y[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  float offsetX = 0.5f, offsetY = 0.5f;
  float amount[4] = {20.0f, 0.0f, 0.0f, 10.0f};
};

inline void Fill(ValueKeyFrame& frame, const Knobs& k) {
  using namespace GradientBlurFilterNS;
  auto f = [&](uint32_t id, float v) { frame.SetParamValue(id, ParameterValue::FromFloat(v)); };
  auto i = [&](uint32_t id, int32_t v) { frame.SetParamValue(id, ParameterValue::FromInt(v)); };
  i(kBlurQuality, k.quality);
  i(kCompositing, k.compositing);
  i(kPreviewMode, k.preview);
  i(kGradientMode, k.geometry);
  i(kGradientCycle, k.cycle);
  i(kLayerEdge, k.layerEdge);
  i(kBlurAlpha, k.blurAlpha ? 1 : 0);
  f(kBlurScale, k.scale);
  f(kGradientStretch, k.stretch);
  f(kCyclePhase, k.phase);
  f(kGradientEase, k.ease);
  const uint32_t positions[4] = {kPosition1, kPosition2, kPosition3, kPosition4};
  const uint32_t amounts[4] = {kPos1BlurAmount, kPos2BlurAmount, kPos3BlurAmount, kPos4BlurAmount};
  for (int n = 0; n < 4; ++n) {
    f(positions[n], k.x[n]), f(positions[n] + 1, k.y[n]);
    f(amounts[n], k.amount[n]);
  }
  f(kOffset, k.offsetX), f(kOffset + 1, k.offsetY);
}

struct Chooser {
  const ChannelProcessMap* map = nullptr;
  bool multiply = false, replace = false;
};

// Renders the knobs from source into out (the destination); false when stopped.
inline bool RenderGradientBlur(Host* host, const Knobs& k, const PixWorld& source, PixWorld& out,
                               const Chooser& chooser = {}, GradientBlurFilterNS::GradientBlurParams* keep = nullptr) {
  ValueKeyFrame frame;
  Fill(frame, k);
  GradientBlurFilterNS::GradientBlurParams params(host, out);
  params.mChooserMap = chooser.map;
  params.mMultiplyBlur = chooser.multiply;
  params.mUseChooserMap = chooser.replace;
  GradientBlurFilterNS::GradientBlurRenderer renderer(host, frame, source, out, params);
  const bool done = renderer.Render();
  if (keep != nullptr) {
    std::copy(params.mStops, params.mStops + 4, keep->mStops);
    std::copy(params.mStopRadii, params.mStopRadii + 4, keep->mStopRadii);
    keep->mMaxRadius = params.mMaxRadius;
    keep->mSpan = params.mSpan;
  }
  return done;
}

}  // namespace gradientblurtest
