// Polygon paths and coverage buffers for the scan-conversion tests.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "PackedPaths.h"
#include "draw/BaseBlitter.h"
#include "draw/CDisplayList.h"
#include "draw/CRasterizer.h"

namespace draw_test {

using Polygon = std::vector<std::pair<double, double>>;

inline std::vector<int32_t> PolygonPath(const std::vector<Polygon>& polygons) {
  std::vector<std::vector<TestPoint>> contours;
  for (const Polygon& p : polygons) {
    std::vector<TestPoint> c;
    for (auto [x, y] : p) c.push_back(On(x, y));
    contours.push_back(c);
  }
  return PackPath(contours);
}

// Runs clockwise on screen when x0 < x1 and y0 < y1; swapping one pair reverses the direction.
inline Polygon Square(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Cells of `rect` (row-major), first set to `fill`, after the blitter's Mask.
inline std::vector<Fixed> MaskCells(BaseBlitter& blitter, Rect rect, int32_t field = 0, Fixed fill = 0) {
  // An inverted rect has a negative size, which counts as 0 below and gives no cells.
  const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  std::vector<Fixed> cells(std::size_t(w > 0 ? w : 0) * std::size_t(h > 0 ? h : 0), fill);
  // Rows are packed without padding, 4 bytes a cell, and the first cell is the rect's top left
  // corner.
  TBlitDevice device{cells.data(), uint32_t(w) * 4u, rect, 0};
  blitter.Mask(device, field);
  return cells;
}

inline std::vector<Fixed> RasterizeCells(const CDisplayList& list, Rect rect, int32_t fillType = 0, int32_t field = 0,
                                         Fixed fill = 0) {
  // A new rasterizer is made for each call and only points to the list, so several calls can share
  // one list.
  CRasterizer rasterizer(&list, fillType);
  return MaskCells(rasterizer, rect, field, fill);
}

}  // namespace draw_test
