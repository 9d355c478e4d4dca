// The Veruz Oriz renderer's fixture: a bare key frame holding the ramp's values (the points as
// fractions of the layer, as the host stores them) and one ramp rendered into a world.
#pragma once

#include <cstdint>

#include "PowerRampReference.h"
#include "filters/edges/veruzoriz/PowerRampIds.h"
#include "filters/edges/veruzoriz/PowerRampParams.h"
#include "filters/edges/veruzoriz/PowerRampRenderer.h"
#include "image/PixWorld.h"
#include "ui/spot/ValueKeyFrame.h"

namespace powerramptest {

inline void Fill(ValueKeyFrame& frame, const Knobs& k) {
  using namespace PowerRampFilterNS;
  auto f = [&](uint32_t id, float v) { frame.SetParamValue(id, ParameterValue::FromFloat(v)); };
  auto i = [&](uint32_t id, int32_t v) { frame.SetParamValue(id, ParameterValue::FromInt(v)); };
  i(kRampStyle, k.style);
  i(kRampGeometry, k.geometry);
  i(kRampCycle, k.cycle);
  f(kRampStretch, k.stretch);
  f(kCyclePhase, k.phase);
  f(kRampEase, k.ease);
  const uint32_t positions[4] = {kPosition1, kPosition2, kPosition3, kPosition4};
  for (int n = 0; n < 4; ++n) {
    f(positions[n], k.x[n]), f(positions[n] + 1, k.y[n]);
    frame.SetParamValue(kColor1 + uint32_t(n),
                        ParameterValue::FromColour(255, k.colour[n][0], k.colour[n][1], k.colour[n][2]));
    f(kOpacity1 + uint32_t(n), k.opacity[n]);
  }
  f(kOffset, k.offsetX), f(kOffset + 1, k.offsetY);
}

// Renders the ramp of the knobs into out, then the mask correction when `mask` is set.
inline void RenderRamp(Host* host, const Knobs& k, const PixWorld& source, PixWorld& out,
                       const ChannelProcessMap* replaceWith = nullptr, bool mask = false) {
  ValueKeyFrame frame;
  Fill(frame, k);
  PowerRampFilterNS::PowerRampParams params(host, out);
  params.mChooserMap = replaceWith;
  params.mUseChooserMap = replaceWith != nullptr;
  PowerRampFilterNS::PowerRampRenderer renderer(host, frame, source, out, params);
  renderer.RenderMainRamp();
  if (mask) renderer.RenderCorrectMasking();
}

}  // namespace powerramptest
