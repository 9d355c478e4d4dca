// The frame every filter of the "KRV Time" category stands on, over the families' common
// frame: the answers of its identity (TimeFamily.h), the table put together from its own
// rows, the tracker's and the chooser's, and the host's time, time scale and shutter.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "filters/common/FamilyFilter.h"
#include "filters/common/FamilyIdentityFrame.h"
#include "filters/time/common/TimeFamily.h"

class TimeFamilyFilter : public FamilyIdentityFrame<FamilyFilter, timefamily::Identity> {
 public:
  // The host's answer to a stopped render.
  static constexpr PF_Err kStopped = PF_Interrupt_CANCEL;

  TimeFamilyFilter(int32_t filterId, std::span<const AEParamInfo> table);
  ~TimeFamilyFilter() override;

  PF_OutFlags2 GetOutFlags2() const override { return Identity().outFlags2; }
  bool HasMotionTracker() const override { return true; }
  bool HasSplitScreenAuto() override { return false; }
  void HasAVXPreGeometrics(bool& first, bool& second) override {
    if (Identity().preGeometrics) FamilyIdentityFrame::HasAVXPreGeometrics(first, second);
    else AnswerGeometrics(false, first, second);
  }

  // The static table of filter `filterId`: input layer, preset header, "Show Overlay
  // Controls" where the filter has it, the own rows, the tracker's rows and the chooser's of
  // variant A.
  static std::vector<AEParamInfo> BuildTable(int32_t filterId, std::span<const AEParamInfo> ownRows);

 protected:
  // The host's current time, time scale and shutter (16.16 fraction of a frame); 0 without
  // the host's record.
  int32_t Now() const;
  uint32_t TimeScale() const;
  int32_t HostShutter() const;
};
