// The tracker data's view of the tracker filter of the current host call.
#pragma once

#include "tracker/MotionTrackerFilterLink.h"

// A forward declaration is enough here, as the header uses the filter only by reference and
// pointer.
class AEMotionTrackerFilter;

class FilterTrackerLink : public MotionTrackerFilterLink {
 public:
  explicit FilterTrackerLink(AEMotionTrackerFilter& filter) : mFilter(filter) {}
  int GetNumTrackerSlots() override;
  float GetHostFPS() override;
  bool HostRendersFields() override;
  bool IsAvidHost() override;
  bool IsRenderingSecondFieldInCombustion() override;
  bool GetFieldRendering() override;
  int32_t GetTimeStep() override;
  uint32_t GetTimeScale() override;
  int32_t GetLocalTimeStep() override;
  bool IsTrackerActive(int tracker) override;
  int GetSubPixelChoice() override;
  void DoTrackerDialog(int message) override;
  Vector2 GetUserPositionAETime(int tracker, int32_t time) override;
  AEMotionTrackerFilter* GetTrackerFilter() override { return &mFilter; }

 private:
  // Borrowed, not owned: the filter must outlive the link, and since a reference can't be pointed
  // elsewhere, another filter needs a link of its own.
  AEMotionTrackerFilter& mFilter;
};
