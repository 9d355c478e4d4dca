/*
 * Runs one pass over a destination cut into groups of rows or columns, one job per group. Process
 * stores the pass and mode, splits the side that the mode names, fills a GenericXYSequence for
 * each group and waits for them. Each job then calls the pass once per line or once for its whole
 * block, handing over its group index so that a pass can keep data per group. All jobs share the
 * one pass object.
 */
#include "image/render/GenericXYProcess.h"

#include <memory>
#include <vector>

#include "image/PixWorld.h"
#include "image/queue/BankQueue.h"
#include "image/queue/JobRunner.h"
#include "image/render/KRVRenderProcess.h"
#include "host/Host.h"


// mFittedSource has to be declared before mSource: members are initialised in declaration order,
// and Get() needs the finished object.
BaseGenericXYPass::BaseGenericXYPass(const PixWorld* source, const PixWorld* destination, Host* host)
    : mFittedSource(source, destination), mSource(mFittedSource.Get()), mDestination(destination), mHost(host) {}
BaseGenericXYPass::~BaseGenericXYPass() = default;
// The defaults draw nothing, so a pass overrides just the method its mode calls.
void BaseGenericXYPass::RenderLine(uint32_t, int32_t) {}
void BaseGenericXYPass::RenderColumn(uint32_t, int32_t) {}
void BaseGenericXYPass::RenderBlock(ShortRect&, int32_t) {}

void GenericXYSequence::Process() {
  mAborted = false;
  const auto width = static_cast<int16_t>(mDestination != nullptr ? mDestination->GetWidth() : 0);
  const auto height = static_cast<int16_t>(mDestination != nullptr ? mDestination->GetHeight() : 0);
  if (mMode == kModeRows || mMode == kModeColumns) {
    for (int32_t line = mFirstLine; line <= mLastLine; ++line) {
      const auto l = static_cast<uint32_t>(line);
      // Queued tiled jobs leave stop checks to the waiting thread.
      if (!mUseQueue && l % kLinesPerStopCheck == 0 && HostSaysStop(mHost)) {
        mAborted = true;
        return;
      }
      if (mMode == kModeColumns) {
        mPass->RenderColumn(l, mGroupIndex);
      } else {
        mPass->RenderLine(l, mGroupIndex);
      }
    }
    return;
  }
  // The inclusive line range becomes an exclusive rectangle: rows 10 to 19 give top 10 and bottom
  // 20 over the full width. Block modes do not poll here, so mAborted stays false for them.
  ShortRect block = mMode == kModeRowBlocks
                        ? ShortRect{static_cast<int16_t>(mFirstLine), 0, static_cast<int16_t>(mLastLine + 1), width}
                        : ShortRect{0, static_cast<int16_t>(mFirstLine), height, static_cast<int16_t>(mLastLine + 1)};
  mPass->RenderBlock(block, mGroupIndex);
}

GenericXYProcess::GenericXYProcess(Host* host, const PixWorld* source, const PixWorld* destination,
                                   bool processorsOnly, int groups)
    : LineGroup(host), mDestination(destination), mSource(source) {
  mUseQueue = host != nullptr && host->GetBankQueue() != nullptr;
  // Without a queue even an explicit group count is ignored.
  if (!mUseQueue) {
    mRequestedGroups = 1;
  } else if (groups != 0) {
    mRequestedGroups = groups;
  } else {
    mRequestedGroups = GroupsForProcessors(BankQueue::CountProcessors(), processorsOnly);
  }
  mGroupCount = mRequestedGroups;
}

GenericXYProcess::~GenericXYProcess() = default;

void GenericXYProcess::SetHost(Host* host) { LineGroup::SetHost(host); }

bool GenericXYProcess::Process(BaseGenericXYPass& pass, MPRenderMode mode) {
  mPass = &pass;
  mMode = mode;
  return Process();
}

bool GenericXYProcess::Process() {
  // Without a pass nothing is rendered, and false means "not stopped" rather than failure.
  if (mPass == nullptr) return false;
  if (HostSaysStop(mHost)) return true;
  const bool byColumns = mMode == kModeColumns || mMode == kModeColumnBlocks;
  const PixWorld* d = mDestination;
  const int lines = d == nullptr ? 0 : static_cast<int>(byColumns ? d->GetWidth() : d->GetHeight());
  // Split again on each call, because the mode decides whether rows or columns are counted.
  LineGroupSetup(lines, mRequestedGroups, 0, false);
  BankQueue* queue = mUseQueue && mHost != nullptr ? mHost->GetBankQueue() : nullptr;

  // Owns the jobs until RunJobs is done with them; the runner sees plain pointers.
  std::vector<std::unique_ptr<GenericXYSequence>> owned;
  std::vector<Job*> jobs;
  owned.reserve(static_cast<size_t>(mGroupCount));
  for (int i = 0; i < mGroupCount; ++i) {
    auto job = std::make_unique<GenericXYSequence>();
    job->mFirstLine = mFirstLine[i];
    job->mLastLine = mLastLine[i];
    job->mPass = mPass;
    job->mUseQueue = queue != nullptr;
    job->mHost = mHost;
    job->mMode = mMode;
    job->mGroupIndex = i;
    job->mDestination = mDestination;
    jobs.push_back(job.get());
    owned.push_back(std::move(job));
  }
  bool stopped = RunJobs(queue, mHost, jobs.data(), jobs.size());
  for (const auto& job : owned) stopped = stopped || job->mAborted;
  // Queued jobs do not poll: a stop asked for meanwhile shows here.
  return HostSaysStop(mHost) || stopped;
}
