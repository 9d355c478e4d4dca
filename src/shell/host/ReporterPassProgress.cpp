#include "shell/host/ReporterPassProgress.h"

#include <algorithm>
#include <climits>

namespace {
// Counts beyond the reporter's int steps keep their proportion.
void Narrow(long& done, long& total) {
  while (total > INT_MAX) {
    total /= 2;
    done /= 2;
  }
  total = std::max(total, 0L);
  done = std::clamp(done, 0L, total);
}
}  // namespace

void ReporterPassProgress::progress(long done, long total, double from, double to) {
  Narrow(done, total);
  mReporter.progress(int(done), int(total), float(from), float(to));
}
