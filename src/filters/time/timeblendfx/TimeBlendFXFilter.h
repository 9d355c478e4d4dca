// "KRV Zavo Zoder FX": "KRV Zavo Zoder" with one buffer for every instance of the module
// (each depth's module has its own), behind a mutex of its own: an instance set to "Copy"
// deposits its frame there, one set to "Paste" transfers its frame into it and shows it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "filters/time/common/TimeBlendFrame.h"
#include "image/PixWorld.h"
#include "sync/XSyncMutex.h"

namespace TimeBlendFXFilterNS {

inline constexpr int32_t kFilterID = timefamily::kZavoZoderFXID;
inline constexpr const char* kEffectInstancePopupStrings = "Copy|Paste";
// "Instance" items as they reach the key frame.
enum InstanceChoice : uint32_t { kCopy = 0, kPaste = 1 };

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The lock of the shared buffer; the entry mutex, where it is taken, comes first.
class BlendBufferManager {
 public:
  static KRV6_AE::XSyncMutex mBufferMutex;
};

// The module's shared buffer, owned; freed when the module unloads. Read and written only
// with BlendBufferManager::mBufferMutex held.
struct SharedBlendBuffer {
  ~SharedBlendBuffer() { mBuffer.reset(); }
  std::unique_ptr<PixWorld> mBuffer;
};
extern SharedBlendBuffer gBlendBufferManager;

class TimeBlendFXFilter : public TimeBlendFrame {
 public:
  TimeBlendFXFilter();
  ~TimeBlendFXFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  // "Clear Buffer" on the user's change, the chooser's supervision, then the transfer's
  // controls greyed while "Instance" is "Copy".
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
  // Frees the shared buffer under its lock (a render skipping the entry mutex may be in its
  // transfer), then the shell's set-down.
  PF_Err GlobalSetdown() override;
};

}  // namespace TimeBlendFXFilterNS
