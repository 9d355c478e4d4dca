/*
 * Paints coverage runs into a cell buffer, with run positions taken relative to the device bounds
 * and rows stepped in bytes.
 */
#include "draw/BaseBlitter.h"

#include <algorithm>

void BaseBlitter::Mask(const TBlitDevice& device, int32_t field) {
  SetTarget(device.bounds, field);
  BlitRun run{};
  auto* base = reinterpret_cast<unsigned char*>(device.cells);
  for (int32_t n; (n = GetNextRun(&run)) > 0;) {
    auto* row = reinterpret_cast<Fixed*>(base + std::ptrdiff_t(run.y - device.bounds.top) * device.rowBytes);
    std::fill_n(row + (run.x - device.bounds.left), n, run.coverage);
  }
}
