/*
 * Splits the filling of a table into index ranges run as jobs, or fills it directly in the caller
 * when one range is enough.
 */
#include "filters/color/common/ColorTableFill.h"

#include <algorithm>

#include "image/queue/BankQueue.h"
#include "pixelops/maputil/RowJobs.h"

namespace colorlut {

namespace {
// Below this a table fills faster than jobs are handed out.
constexpr size_t kEntriesPerRange = 2048;
}  // namespace

void FillInParallel(Host* host, size_t length, const std::function<void(size_t first, size_t end)>& fill) {
  const size_t processors = std::max<size_t>(BankQueue::CountProcessors(), 1);
  // 32770 entries allow 16 ranges before the processor and group limits; 256 entries give 0,
  // raised to 1.
  const size_t ranges = std::clamp<size_t>(length / kEntriesPerRange, 1, std::min<size_t>(processors, RowJobs::kMaxGroups));
  if (ranges == 1) {
    fill(0, length);
    return;
  }
  RowJobs::RunGroups(host, int(ranges), [&](int range) {
    // Each range ends where the next begins, so no entry is skipped or filled twice.
    fill(length * size_t(range) / ranges, length * size_t(range + 1) / ranges);
  });
}

}  // namespace colorlut
