#pragma once

#include <cstdint>

#include "filters/time/timeblur/KRVTimeBlurParams.h"
#include "image/render/GenericXYProcess.h"

// Sets, adds or normalises whole rows of the buffer: row y of the block is buffer row y, its
// cells addressed by the output's width. Only the block's rows are read or written.
class KRVTimeBlurPass : public BaseGenericXYPass {
 public:
  KRVTimeBlurPass(Host* host, const PixWorld* source, const PixWorld* dest, const KRVTimeBlurParams& params)
      : BaseGenericXYPass(source, dest, host), mParams(&params) {}

  void RenderBlock(ShortRect& block, int32_t group) override;

 private:
  const KRVTimeBlurParams* mParams;
};
