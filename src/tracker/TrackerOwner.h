// What a point tracker asks of the tracker data that owns it: the cap on record counts read
// from a project, growing every tracker together for an import, and the time of a part.
#pragma once

#include <cstdint>

class TrackerOwner {
 public:
  virtual ~TrackerOwner() = default;
  // No record index at or beyond this is ever kept.
  virtual uint32_t GetRecordCap() const = 0;
  // Grows every tracker of the owner to at least `parts` records.
  virtual void ExpandTrackerArray(uint32_t parts) = 0;
  // Seconds of the layer at a part (0 without a filter).
  virtual float GetPartTime(int32_t part) const = 0;
};

// The cap a tracker without an owner keeps: twice the largest End Tracking Frame plus 90.
inline constexpr uint32_t kDefaultTrackRecordCap = 2 * 30000 + 90;
