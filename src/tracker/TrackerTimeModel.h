// The tracker's time in parts (a frame, or a field when fields are rendered in time: m = 2)
// and its region sizes. Trims are held in frames and multiplied by m where they meet parts.
// The tracker base reads the trims and the layer length from its parameters and host and
// asks these.
#pragma once

#include <cstdint>

namespace tracker_time {

inline uint32_t FirstTrackingPart(uint32_t m, uint32_t firstFrame) { return m * firstFrame; }

// min(m × last frame − m, layer length), compared unsigned: an End Tracking Frame of 0 wraps
// and gives the layer length (every part after 0 is still trimmed, so nothing is tracked).
inline uint32_t LastTrackingPart(uint32_t m, uint32_t lastFrame, uint32_t layerParts) {
  const uint32_t last = m * lastFrame - m;
  return last < layerParts ? last : layerParts;
}

// The looser upper bound: a part equal to m × last frame is inside.
inline bool IsPartTrimmed(uint32_t m, uint32_t firstFrame, uint32_t lastFrame, uint32_t part) {
  return part < m * firstFrame || part > m * lastFrame;
}

// Pixels of a region of `width` (the Target or Search Width control) on a side of `size` px.
inline int32_t ComputeTrackerRegionSize(double width, double size) {
  return int32_t((width + 1.0) * 0.005 * size + 0.5);
}

inline int32_t ComputeInverseTrackerRegionSize(double pixels, double size) {
  return int32_t(pixels / (size * 0.005) - 1.0 + 0.5);
}

}  // namespace tracker_time
