// What one buffer transfer of the Zavo Zoder filters works from: "Buffer Opacity", "Buffer
// Transfer" and the buffer the frame is transferred into.
#pragma once

#include <cstdint>

#include "image/render/BaseGenericXYParams.h"

class FilterShell;
class Host;
class PixWorld;

namespace timeblend {

// "Buffer Transfer" items as they reach the key frame.
enum Transfer : int32_t { kBlendWithOriginal = 0, kCompositeUnder = 1, kCompositeOver = 2 };

inline constexpr const char* kTransferPopupStrings =
    "Blend With Original|Composite Under Original|Composite Over Original";
inline constexpr float kDefaultBufferOpacity = 0.890625f;

// "Buffer Opacity" limited to 0 ... 1; a value that is not a number takes the default.
float LimitedOpacity(float value);

}  // namespace timeblend

class TimeBlendParams : public BaseGenericXYParams {
 public:
  TimeBlendParams(FilterShell& filter, const PixWorld& dest);
  // Without a filter: the same scales from the host.
  TimeBlendParams(Host* host, const PixWorld& dest);

  float mBufferOpacity = timeblend::kDefaultBufferOpacity;  // p, 0 ... 1
  PixWorld* mBuffer = nullptr;                               // not owned
  int32_t mTransferMode = timeblend::kBlendWithOriginal;
};
