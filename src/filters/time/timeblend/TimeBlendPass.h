#pragma once

#include <cstdint>

#include "filters/time/timeblend/TimeBlendParams.h"
#include "image/render/GenericXYProcess.h"

// Composites whole rows of the source with the buffer by the snapshot's transfer, writing the
// result to the buffer and to the destination; only the block's rows are read or written.
class TimeBlendPass : public BaseGenericXYPass {
 public:
  TimeBlendPass(Host* host, const PixWorld* source, const PixWorld* dest, const TimeBlendParams& params)
      : BaseGenericXYPass(source, dest, host), mParams(&params) {}

  void RenderBlock(ShortRect& block, int32_t group) override;

 private:
  const TimeBlendParams* mParams;
};
