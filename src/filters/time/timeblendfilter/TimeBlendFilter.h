// "KRV Zavo Zoder": every rendered frame transferred into a buffer the effect instance keeps
// in its sequence data (not flattened), and the buffer shown: moving objects leave trails that
// fade by "Buffer Opacity" per frame, or pile up under or over the current frame. The buffer
// restarts at time 0 and on any change of size or depth, and on "Clear Buffer".
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "filters/time/common/TimeBlendFrame.h"
#include "image/PixWorld.h"

namespace TimeBlendFilterNS {

inline constexpr int32_t kFilterID = timefamily::kZavoZoderID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The instance's record in slot 0 of its sequence data's extra pointers: the buffer, owned.
class SeqData final {
 public:
  virtual ~SeqData() = default;
  // Frees the buffer.
  virtual void Clear() { mBuffer.reset(); }

  std::unique_ptr<PixWorld> mBuffer;
};

class TimeBlendFilter : public TimeBlendFrame {
 public:
  TimeBlendFilter();
  ~TimeBlendFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  bool HasSequenceData() override { return true; }
  PF_Err SequenceSetup() override;
  PF_Err SequenceSetdown() override;
  bool FreeFilterSequenceData() override;
  // "Clear Buffer" on the user's change, then the chooser's supervision.
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // mSeqData from slot 0; with `create`, a new record there when there is none and the
  // instance's sequence record is current (otherwise mSeqData stays null).
  void RestoreSequenceData(bool create);
  SeqData* Record() const { return mSeqData; }

 private:
  SeqData* mSeqData = nullptr;  // owned by the sequence data
};

}  // namespace TimeBlendFilterNS
