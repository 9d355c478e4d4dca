#pragma once

#include <cstdint>

#include "filters/image/simplewireremoval/SimpleWireRemovalParams.h"
#include "image/render/GenericXYProcess.h"

namespace SimpleWireRemovalFilterNS {

// Renders whole rows: pixels inside the band around the segment A-B are replaced in the
// snapshot's style, all others copy the source.
class SimpleWireRemovalPass : public BaseGenericXYPass {
 public:
  SimpleWireRemovalPass(Host* host, const PixWorld* source, const PixWorld* dest, const SimpleWireRemovalParams& params)
      : BaseGenericXYPass(source, dest, host), mParams(params) {}

  void RenderBlock(ShortRect& block, int32_t group) override;

 private:
  const SimpleWireRemovalParams& mParams;
};

}  // namespace SimpleWireRemovalFilterNS
