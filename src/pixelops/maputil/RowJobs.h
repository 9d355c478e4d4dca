#pragma once

#include <functional>
#include <vector>

class Host;

// How whole-image row work (blur passes, premultiplying, resizing) spreads over the job
// queue: groups of contiguous rows, each run once as a job.
namespace RowJobs {

inline constexpr int kMaxGroups = 64;

struct RowGroup {
  long first = 0, end = 0;
};

// Runs run(group) for groups 0 .. count-1 and returns when all have ended; the first
// failure of a group is rethrown after every group has ended.
using GroupRunner = void (*)(Host* host, int count, const std::function<void(int group)>& run);

// The job queue installs its runner; until then (or after null) groups run one after the
// other on the calling thread.
void SetGroupRunner(GroupRunner runner);
GroupRunner GetGroupRunner();

// Runs run(group) for every group through the installed runner; the first exception any
// group throws is rethrown once all groups have ended.
void RunGroups(Host* host, int count, const std::function<void(int group)>& run);

// min(processors, 64) groups of contiguous rows covering 0 .. rows-1. Groups hold at least
// four rows and, where the image is tall enough, whole blocks of the passes' row count.
std::vector<RowGroup> SplitRows(long rows, int processors, int block);

}  // namespace RowJobs
