#include "pixelops/maputil/RowJobs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

namespace RowJobs {
namespace {

void RunHere(Host*, int count, const std::function<void(int group)>& run) {
  for (int g = 0; g < count; ++g) run(g);
}

std::atomic<GroupRunner> sRunner{nullptr};

}  // namespace

void SetGroupRunner(GroupRunner runner) { sRunner.store(runner); }

GroupRunner GetGroupRunner() {
  GroupRunner runner = sRunner.load();
  return runner ? runner : &RunHere;
}

void RunGroups(Host* host, int count, const std::function<void(int group)>& run) {
  std::mutex failureLock;
  std::exception_ptr failure;
  GetGroupRunner()(host, count, [&](int g) {
    try {
      run(g);
    } catch (...) {
      std::lock_guard<std::mutex> lock(failureLock);
      if (!failure) failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
}

std::vector<RowGroup> SplitRows(long rows, int processors, int block) {
  std::vector<RowGroup> groups;
  if (rows <= 0) return groups;
  const long count = std::clamp<long>(processors, 1, kMaxGroups);
  long per = std::max((rows + count - 1) / count, 4L);
  // Whole blocks keep every row of a group in the blocked loop.
  if (block > 1 && rows >= count * block) per = (per + block - 1) / block * block;
  for (long first = 0; first < rows; first += per) groups.push_back({first, std::min(first + per, rows)});
  return groups;
}

}  // namespace RowJobs
