#pragma once

#include <cstdint>

#include "filters/distort/ripplepulse/PulseHistory.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;
class KRVFilterShell;

// Rings running out from a centre, made from the recent history of the animated pulse: what
// the pulse did a moment ago is seen near the centre, what it did "Time Span" seconds ago at
// the source corner farthest from it. The rings push the layer radially by how fast the pulse
// changed, or are drawn as a grey bump map of the pulse itself in place of the layer.
//
// The constructor checks the pulse out from the host 216 times (two grid times per entry of
// the history) through the filter's shell, so it runs on the host thread.
class RipplePulseRenderer : public BaseKRVDistortionRenderer {
 public:
  // `shell` may be null: the pulse then reads 0 at every time. The field flag is accepted and
  // not used.
  RipplePulseRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                      ChannelProcessMap* chooserMap, KRVFilterShell* shell, bool fieldRendering);

  // Copies the source in displacement mode with "Undistort" at 100 %; otherwise every row.
  void Render();
  void RenderLine(uint32_t line) override;

  float mCenterX = 0.0f;  // full-resolution square units
  float mCenterY = 0.0f;
  float mInvMaxRadius = 1.0f;
  ripplepulse::PulseTable mPulseTable{};
  bool mRenderBumpMap = false;
  bool mBumpInAlpha = true;

 private:
  void RenderDisplacedLine(uint32_t line);
  void RenderBumpLine(uint32_t line);
};
