// A filter's whole render against a `threads`-thread memcpy of its source's bytes, printed as
// one ratio line: how close a per-pixel pass comes to the bandwidth ceiling. Benchmarks that
// include it link OpenMP.
#pragma once

#include <string>
#include <vector>

#include "image/PixWorld.h"
#include "support/FilterRenderTimer.h"
#include "support/ParallelCopy.h"
#include "support/Ratio.h"

namespace krvbench {

// `renderTime` is the host time the filter renders at.
inline void CompareWithParallelCopy(const std::string& name, int32_t filterId, const PixWorld& source,
                                    const std::vector<FilterSetting>& settings, int threads = 16,
                                    int32_t renderTime = 0) {
  FilterRenderTimer timer(filterId, source, settings);
  timer.SetRenderTime(renderTime);
  timer.RenderOnce();  // warms the queue and the buffers
  const double ours = timer.BestMilliseconds(7);
  struct Copy {
    const PixWorld& from;
    PixWorld to;
    int threads;
  } copy{source, PixWorld(int(source.GetWidth()), int(source.GetHeight())), threads};
  auto run = [](void* c) {
    auto* copy = static_cast<Copy*>(c);
    ParallelCopyRows(copy->from.GetBaseAddress(), copy->to.GetBaseAddress(), size_t(copy->from.GetRowBytes()),
                     int(copy->from.GetHeight()), copy->threads);
  };
  run(&copy);
  PrintRatio(name, ours, BestMilliseconds(run, &copy, 7));
}

}  // namespace krvbench
