#pragma once

#include <cstdint>

// Which destination lines keep their pixels in place under a distortion map.
enum PinMode : int32_t {
  kPinNothing = 0,
  kPinAllEdges = 1,
  kPinCentreLines = 2,
  kPinLeftEdge = 4,
  kPinTopEdge = 5,
  kPinRightEdge = 6,
  kPinBottomEdge = 7,
  kPinLeftAndRight = 9,
  kPinTopAndBottom = 10,
};

// Pinning along one direction.
enum OneDPinMode : int32_t {
  kOneDPinNone = 0,
  kOneDPinBothEnds = 1,
  kOneDPinCentre = 2,
  kOneDPinStart = 3,
  kOneDPinEnd = 4,
};

struct PinModePair {
  OneDPinMode horizontal = kOneDPinNone;  // along a row: the columns
  OneDPinMode vertical = kOneDPinNone;    // along a column: the rows
};

// The two directions of a PinMode; the unused values 3 and 8, and any other, pin nothing.
constexpr PinModePair SplitPinMode(PinMode mode) {
  switch (mode) {
    case kPinAllEdges: return {kOneDPinBothEnds, kOneDPinBothEnds};
    case kPinCentreLines: return {kOneDPinCentre, kOneDPinCentre};
    case kPinLeftEdge: return {kOneDPinStart, kOneDPinNone};
    case kPinTopEdge: return {kOneDPinNone, kOneDPinStart};
    case kPinRightEdge: return {kOneDPinEnd, kOneDPinNone};
    case kPinBottomEdge: return {kOneDPinNone, kOneDPinEnd};
    case kPinLeftAndRight: return {kOneDPinBothEnds, kOneDPinNone};
    case kPinTopAndBottom: return {kOneDPinNone, kOneDPinBothEnds};
    default: return {};
  }
}
