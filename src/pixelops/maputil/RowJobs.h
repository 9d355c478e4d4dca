#pragma once

#include <functional>
#include <vector>

class Host;

// How whole-image row work (blur passes, resizing) spreads over the job queue: groups of
// contiguous rows, each run once as a job.
namespace RowJobs {

inline constexpr int kMaxGroups = 64;

struct RowGroup {
  long first = 0, end = 0;
};

// Runs run(group) for groups 0 .. count-1 and returns when all have ended; raises the first
// failure (out of memory before any other) once every group has ended.
using GroupRunner = void (*)(Host* host, int count, const std::function<void(int group)>& run);

// The runner: by default each group is a job on the queue the host hands out (the module's
// queue without a host), or, without a queue, the groups run one after the other on the
// calling thread. Tests and benchmarks may install another; null restores the default.
void SetGroupRunner(GroupRunner runner);
GroupRunner GetGroupRunner();
void RunGroups(Host* host, int count, const std::function<void(int group)>& run);

// run(first, end) over min(processors, 64) groups of contiguous rows covering 0 .. rows-1,
// through RunGroups: for whole-frame passes whose rows do not depend on one another.
void RunRows(Host* host, long rows, const std::function<void(long first, long end)>& run);

// min(processors, 64) groups of contiguous rows covering 0 .. rows-1. Groups hold at least
// four rows and, where the image is tall enough, whole blocks of the passes' row count.
std::vector<RowGroup> SplitRows(long rows, int processors, int block);

}  // namespace RowJobs
