/*
 * Holds one process-wide pointer to the blurring in use, which lookups read atomically, falling
 * back to a function-local default while it is null.
 */
#include "pixelops/channel/ProcessMapBlurring.h"

#include <atomic>

#include "pixelops/mix/ChannelProcessMap.h"

namespace {
std::atomic<ProcessMapBlurring*> sBlurring{nullptr};
}  // namespace

void TriangleProcessMapBlurring::BlurMapToMap(ChannelProcessMap& map, float horizontal, float vertical, Host* host,
                                              bool) {
  // The map carries its own half-vertical flag.
  map.BlurMapToMap(horizontal, vertical, host, &map, float(kMapCellFull));
}

// Only the pointer is kept, never deleted here, so the object must outlive every use of it.
void SetProcessMapBlurring(ProcessMapBlurring* blurring) { sBlurring.store(blurring); }

ProcessMapBlurring& GetProcessMapBlurring() {
  static TriangleProcessMapBlurring sDefault;
  // Loaded once, so the null test and the dereference see the same pointer even if another thread
  // installs meanwhile.
  ProcessMapBlurring* installed = sBlurring.load();
  return installed ? *installed : sDefault;
}
