#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "filters/distort/twirl/TwirlTurn.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

// Turns the picture about a centre inside a circle: the full angle at the centre, falling
// smoothly to none at the rim; outside the circle the source is copied.
class KRVTwirlRenderer : public BaseKRVDistortionRenderer {
 public:
  KRVTwirlRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                   ChannelProcessMap* chooserMap);

  void Render();
  void RenderLine(uint32_t line) override;

  bool mNoEffect = false;
  float mTwirlCenterX = 0.0f;  // destination pixels
  float mTwirlCenterY = 0.0f;
  float mTwirlAngle = 0.0f;  // radians
  float mTwirlRadius = 0.0f;  // full-resolution square pixels
  float mTwirlHalfRadius = 0.0f;
  // How the rows turn their pixels: the vector kernel where the processor has it.
  twirl::TurnKernel mTurnKernel = twirl::ChooseTurnKernel();
};
