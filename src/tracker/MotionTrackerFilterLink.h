// What the tracker data asks of the filter object of the current host call: the tracker base
// filter answers these from its host, controls and time model. Kept small so the records and
// queries can be built and tested before the filter base exists.
#pragma once

#include <cstdint>

#include "platform/math/Geometry.h"

class AEMotionTrackerFilter;

class MotionTrackerFilterLink {
 public:
  virtual ~MotionTrackerFilterLink() = default;

  // 1 to 4.
  virtual int GetNumTrackerSlots() = 0;
  // Frames per second of the host; 0 without a host object.
  virtual float GetHostFPS() = 0;
  // The host renders fields, doubles them or exports them.
  virtual bool HostRendersFields() = 0;
  virtual bool IsAvidHost() = 0;
  virtual bool IsRenderingSecondFieldInCombustion() = 0;
  // The filter renders fields (its own control or the host's state).
  virtual bool GetFieldRendering() = 0;
  // Time step and scale of the host's input data.
  virtual int32_t GetTimeStep() = 0;
  virtual uint32_t GetTimeScale() = 0;
  // Local time step (fields doubled) for the key-framed centre comparison.
  virtual int32_t GetLocalTimeStep() = 0;
  virtual bool IsTrackerActive(int tracker) = 0;
  // The "Sub-Pixel Accuracy" choice, or -1 when the filter has no such control.
  virtual int GetSubPixelChoice() = 0;
  virtual void DoTrackerDialog(int message) = 0;
  // The key-framed tracker centre at a time, normalised and vertical first.
  virtual Vector2 GetUserPositionAETime(int tracker, int32_t time) = 0;
  // The filter object itself, for the tracking pass; null where there is none.
  virtual AEMotionTrackerFilter* GetTrackerFilter() { return nullptr; }
};
