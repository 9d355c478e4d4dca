// Line renderers whose effect is scaled per pixel by an amount map or by the filter's mix.
#pragma once

#include "image/render/BaseKRVRenderer.h"

class ChannelProcessMap;

class BaseKRVDistortionRenderer : public BaseKRVRenderer {
 public:
  // With a map, it is asked for its table of amounts from 1 to 0.
  BaseKRVDistortionRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* source,
                            const PixWorld* destination, ChannelProcessMap* map);

  ChannelProcessMap* mMap;
  // Whether there is anything to render: a map, or a mix that is not 0 (NaN counts as not 0).
  bool mActive;
};
