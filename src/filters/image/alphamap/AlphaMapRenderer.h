// The alpha map over a frame: each destination row a copy of its source row with every
// alpha replaced through the frame's table, rows in groups on the worker tasks.
#pragma once

#include <cstdint>

#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

namespace AlphaMapFilterNS {

class AlphaTable;

class AlphaMapRenderer : public BaseKRVDistortionRenderer {
 public:
  AlphaMapRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                   ChannelProcessMap* map, const AlphaTable& table);

  // Every line, checking for a stop every 32 lines; true when stopped.
  bool Render();
  void RenderLine(uint32_t line) override;

 private:
  const AlphaTable& mTable;
};

}  // namespace AlphaMapFilterNS
