#include "pixelops/convolve/ConvolveJobs.h"

#include <algorithm>
#include <atomic>

#include "image/queue/BankQueue.h"
#include "pixelops/maputil/RowJobs.h"
#include "host/Host.h"

namespace Convolve {

namespace {
constexpr unsigned long kGroupsPerProcessor = 4;
}  // namespace

bool RunUnits(Host* host, long count, int maxGroups, int checkEvery, const std::function<void(long unit)>& render) {
  if (count <= 0) return false;
  // Several groups per processor: on a busy machine a worker that falls behind leaves its
  // later groups to the others instead of holding up the whole pass.
  const unsigned long processors = BankQueue::CountProcessors();
  const int groupCount = int(std::min<unsigned long>(processors * kGroupsPerProcessor, unsigned(std::max(maxGroups, 1))));
  const std::vector<RowJobs::RowGroup> groups = RowJobs::SplitRows(count, groupCount, 1);
  std::atomic<bool> stopped{false};
  RowJobs::RunGroups(host, int(groups.size()), [&](int g) {
    const bool onWorker = BankQueue::IsThisAnMPTask();
    for (long unit = groups[size_t(g)].first; unit < groups[size_t(g)].end; ++unit) {
      if (checkEvery > 0 && unit % checkEvery == 0) {
        const bool stop = onWorker ? BankQueue::IsInterrupted() : (host && host->ProgressReport(0, 0, true));
        if (stop || stopped.load(std::memory_order_relaxed)) {
          stopped = true;
          return;
        }
      }
      render(unit);
    }
  });
  return stopped.load();
}

}  // namespace Convolve
