// The small records that path objects, pen styles and the rasterizer exchange.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "aesdk/mac_types.h"

// How a path becomes area.
enum EPathFillType : int32_t {
  kWindingFill = 0,      // non-zero winding rule
  kEvenOddFill = 1,      // even-odd rule
  kOpenFrameFill = 2,    // stroked with the pen, the last point not joined to the first
  kClosedFrameFill = 3,  // stroked with the pen as closed contours
};

// Which rows a mask renders.
enum ERenderField : int32_t {
  kRenderAllRows = 0,
  kRenderFieldOne = 1,  // every other row, one field
  kRenderFieldTwo = 2,  // every other row, the other field
};

// The target of a path mask (LPath::TBlitDevice): 16.16 coverage cells, 0x10000 for a fully
// covered pixel. Only covered cells are written, so callers clear the buffer first.
struct TBlitDevice {
  Fixed* cells;       // the cell of (bounds.top, bounds.left)
  uint32_t rowBytes;  // row stride
  Rect bounds;        // the cells' pixels; bottom and right exclusive
  int32_t unused;     // not read by the mask
};

// A dash pattern in one allocation: phase, count, then `count` lengths (pixels), alternately
// drawn and skipped, the first drawn.
struct DashRecord {
  double phase;
  int32_t count;

  double* Lengths() { return reinterpret_cast<double*>(this + 1); }
  const double* Lengths() const { return reinterpret_cast<const double*>(this + 1); }

  static std::size_t ByteSize(int32_t count) {
    return sizeof(DashRecord) + sizeof(double) * std::size_t(count > 0 ? count : 0);
  }
  // A new record holding `lengths`; freed with Delete.
  static DashRecord* New(double phase, std::span<const double> lengths);
  // True when the record cuts anything: a positive count with a positive finite length. Any
  // other record strokes as if no dash were given.
  static bool Cuts(const DashRecord* record);
  static void Delete(DashRecord* record);
};
