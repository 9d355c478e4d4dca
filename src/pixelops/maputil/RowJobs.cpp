/*
 * Cuts a pass over rows into groups and runs each group once, by default as jobs on a queue.
 * RunRows splits the rows, then RunGroups calls the current runner, which is the installed one or
 * RunOnQueue. The work function is passed by reference the whole way and the jobs keep that
 * reference, so a runner must not return while a group is still running.
 */
#include "pixelops/maputil/RowJobs.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "image/queue/BankQueue.h"
#include "image/queue/GlobalBankQueue.h"
#include "image/queue/Job.h"
#include "image/queue/JobRunner.h"
#include "image/queue/LineGroup.h"
#include "host/Host.h"

namespace RowJobs {
namespace {

// One group of rows as a job; the group's work is shared read-only by all jobs.
class RowGroupJob : public LineSequence {
 public:
  RowGroupJob(const std::function<void(int group)>& run, int group) : mRun(run), mGroup(group) {}
  void Process() override { mRun(mGroup); }

 private:
  const std::function<void(int group)>& mRun;
  int mGroup;
};

void RunOnQueue(Host* host, int count, const std::function<void(int group)>& run) {
  if (count <= 0) return;
  BankQueue* queue = host ? host->GetBankQueue() : GetGlobalBankQueue(nullptr);
  // This vector owns the jobs, while list holds bare pointers to them for RunJobs.
  std::vector<std::unique_ptr<RowGroupJob>> jobs;
  std::vector<Job*> list;
  jobs.reserve(size_t(count));
  for (int g = 0; g < count; ++g) {
    jobs.push_back(std::make_unique<RowGroupJob>(run, g));
    list.push_back(jobs.back().get());
  }
  if (RunJobs(queue, host, list.data(), list.size())) throw int(kJobInterruptedErr);
}

std::atomic<GroupRunner> sRunner{nullptr};

}  // namespace

void SetGroupRunner(GroupRunner runner) { sRunner.store(runner); }

GroupRunner GetGroupRunner() {
  // Loaded once, so the null test and the returned pointer agree even if another thread swaps the
  // runner in between.
  GroupRunner runner = sRunner.load();
  return runner ? runner : &RunOnQueue;
}

void RunGroups(Host* host, int count, const std::function<void(int group)>& run) {
  GetGroupRunner()(host, count, run);
}

void RunRows(Host* host, long rows, const std::function<void(long first, long end)>& run) {
  const int processors = int(std::min<unsigned long>(BankQueue::CountProcessors(), kMaxGroups));
  const std::vector<RowGroup> groups = SplitRows(rows, processors, 1);
  RunGroups(host, int(groups.size()), [&](int g) { run(groups[size_t(g)].first, groups[size_t(g)].end); });
}

std::vector<RowGroup> SplitRows(long rows, int processors, int block) {
  std::vector<RowGroup> groups;
  if (rows <= 0) return groups;
  const long count = std::clamp<long>(processors, 1, kMaxGroups);
  // 100 rows on 8 processors give 13 rows a group and 9 in the last; with block 8 the 13 becomes
  // 16, which makes 7 groups, the last of 4 rows. 10 rows give groups of 4, 4 and 2.
  long per = std::max((rows + count - 1) / count, 4L);
  // Whole blocks keep every row of a group in the blocked loop.
  if (block > 1 && rows >= count * block) per = (per + block - 1) / block * block;
  for (long first = 0; first < rows; first += per) groups.push_back({first, std::min(first + per, rows)});
  return groups;
}

}  // namespace RowJobs
