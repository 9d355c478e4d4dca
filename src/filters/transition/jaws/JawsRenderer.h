// Jaws' line renderer: the layer split along a line through "Center" at "Rotation" into two
// jaws whose edges carry interlocking teeth (Spikes, RoboJaw or Block); the jaws draw apart
// as the transition advances and the gap between them becomes transparent. Only alpha
// changes.
#pragma once

#include <cstdint>

#include "filters/transition/common/WipeRows.h"
#include "filters/transition/jaws/JawsIds.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

namespace JawsFilterNS {

// The key-frame values the teeth are made of, limited to their valid ranges (a value that is
// not a number reads as its default).
struct JawsSettings {
  float percentDone = 0.0f;  // a fraction
  float centerX = 0.5f, centerY = 0.5f;
  float rotation = 0.0f;  // degrees
  float height = 0.125f;  // a fraction of the frame width
  float width = 10.0f;    // percent of the frame width
  int32_t type = kSpikes;
};
JawsSettings LimitJawsSettings(JawsSettings settings);

// The teeth of one frame, in parameter units (full-resolution square pixels).
struct JawsGeometry {
  bool copyOnly = false;  // Percent Done exactly 0
  bool done = false;      // Percent Done 1 or more
  int32_t type = 0;
  float cx = 0.0f, cy = 0.0f;
  float extent = 1.0f;  // A
  float toothWidth = 1.0f, toothHeight = 0.0f;  // w, h
  float slope = 0.0f;                           // h / w
  float band = 1.0f, inverseBand = 1.0f;        // e, 1 / e
  float reach = 1.0f;                           // h + e
  float pos = 0.0f;  // distance of the tooth tips from the jaw line
  double cosine = 1.0, sine = 0.0;
};

// The frame's teeth for a destination of width × height pixels with the factors 1/kx and
// 1/ky from pixels to parameter units.
JawsGeometry MakeJawsGeometry(const JawsSettings& settings, int32_t width, int32_t height, float inverseScaleX,
                              float inverseScaleY);

// The share of a pixel's alpha that stays at (u, v) across and along the jaw line: 1 inside
// a jaw, 0 in the gap, the teeth's coverage in between (both jaws' added, at most 1).
float JawsCoverage(const JawsGeometry& g, float u, float v);

class JawsRenderer : public BaseKRVDistortionRenderer {
 public:
  JawsRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* source, const PixWorld* destination,
               ChannelProcessMap* map);

  void Render();
  void RenderLine(uint32_t line) override;
  using BaseKRVRenderer::RenderLine;

  const JawsGeometry& Geometry() const { return mGeometry; }

 private:
  JawsGeometry mGeometry;
  wiperows::TurnedColumns mColumns;
};

}  // namespace JawsFilterNS
