// What SMART_PRE_RENDER hands to SMART_RENDER through the host's pre-render data slot: the
// frame-setup answer and the rectangles of the source checkout.
#pragma once

#include <cstdint>

#include "aesdk/pf_types.h"

struct SmartFxData {
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  int32_t frameOriginX = 0;
  int32_t frameOriginY = 0;
  bool expanded = false;
  PF_LRect resultRect{0, 0, 0, 0};
  PF_LRect expandedRect{0, 0, 0, 0};  // written only together with the flag
};

// The host frees the data through this function.
void DestroySmartFxData(void* data);
