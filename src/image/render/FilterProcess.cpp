/*
 * Splits an image's rows into line groups and runs a subclass's jobs over them, giving up when the
 * host asks for a stop. The FilterProcess constructors settle the group count from the host's job
 * queue, and the subclass then hands its jobs to RunJobs. FilterLineSequence is a base for such
 * jobs: Initialize copies the host, width and queue flag out of a process that must already be
 * constructed, and the job then owns its line buffers and its sampler.
 */
#include "image/render/FilterProcess.h"

#include <algorithm>

#include "image/PixWorld.h"
#include "image/queue/BankQueue.h"
#include "image/queue/JobRunner.h"
#include "image/render/KRVRenderProcess.h"
#include "image/render/RenderServices.h"
#include "host/Host.h"

namespace {
constexpr int kDefaultFilterGroups = 16;
int Rows(const PixWorld* w) { return w != nullptr ? static_cast<int>(w->GetHeight()) : 0; }
}  // namespace

FilterProcess::FilterProcess(Host* host, const PixWorld* destination, const PixWorld* source)
    : LineGroup(host), mDestination(destination), mSource(source) {
  mUseQueue = host != nullptr && host->GetBankQueue() != nullptr;
  LineGroupSetup(Rows(destination), mUseQueue ? kDefaultFilterGroups : 1, 0, false);
  mSetUpFlag = mSetUp;
}

FilterProcess::FilterProcess(Host* host, const PixWorld* destination, const PixWorld* source,
                             int requestedGroups, int lines, int firstLine)
    : LineGroup(host), mDestination(destination), mSource(source) {
  mUseQueue = host != nullptr && host->GetBankQueue() != nullptr;
  const int twice = static_cast<int>(std::min<unsigned long>(2 * BankQueue::CountProcessors(), kMaxGroups));
  int groups = 1;
  if (requestedGroups > 0) {
    // With 6 processors twice is 12, so a request for 20 groups becomes 12 and a request for 4
    // stays 4.
    groups = std::min(requestedGroups, twice);
  } else if (mUseQueue) {
    groups = twice;
  }
  LineGroupSetup(lines, groups, firstLine, false);
  mSetUpFlag = mSetUp;
}

FilterProcess::~FilterProcess() = default;

void FilterProcess::SetHost(Host* host) { LineGroup::SetHost(host); }
int FilterProcess::GetNumPixelChoosers() { return 0; }
ProcessMap* FilterProcess::GetPixelChooserMap(int) { return nullptr; }
PixelChooser* FilterProcess::GetPixelChooser(int) { return nullptr; }

bool FilterProcess::RunJobs(Job* const* jobs, std::size_t count) {
  if (HostSaysStop(mHost)) return true;
  BankQueue* queue = mUseQueue && mHost != nullptr ? mHost->GetBankQueue() : nullptr;
  const bool stopped = ::RunJobs(queue, mHost, jobs, count);
  // The host comes first in the expression so that it is asked even when the jobs have already
  // reported a stop.
  return HostSaysStop(mHost) || stopped;
}

FilterLineSequence::~FilterLineSequence() {
  auto& services = GetRenderResamplingServices();
  // The sampler was made through the services and is owned by this job, so it goes back the same
  // way.
  if (mPixelArea != nullptr && services.deleteFixedPixelArea != nullptr) services.deleteFixedPixelArea(mPixelArea);
}

void FilterLineSequence::Initialize(FilterProcess* process, bool weights, const PixFloat& colour,
                                    int32_t applyMode, bool extra, float amount) {
  mProcess = process;
  mHost = process->GetHost();
  mWidth = process->mDestination != nullptr ? static_cast<int32_t>(process->mDestination->GetWidth()) : 0;
  mWidthPlus1 = mWidth + 1;
  mUseQueue = process->mUseQueue;
  mHasWeights = weights;
  mExtra = extra;
  mColour = colour;
  mApplyMode = applyMode;
  mAmount = amount;
  // Each buffer is one element longer than the row, so even a zero width allocates one;
  // make_unique also zeroes them.
  mBuffer1 = std::make_unique<uint64_t[]>(static_cast<size_t>(mWidthPlus1));
  mBuffer2 = std::make_unique<uint64_t[]>(static_cast<size_t>(mWidthPlus1));
  if (weights) mWeights = std::make_unique<float[]>(static_cast<size_t>(mWidthPlus1));
  auto& services = GetRenderResamplingServices();
  if (services.createFixedPixelArea != nullptr && process->mSource != nullptr) {
    // A repeated Initialize must release the earlier sampler before the pointer is overwritten.
    if (mPixelArea != nullptr && services.deleteFixedPixelArea != nullptr) services.deleteFixedPixelArea(mPixelArea);
    // Order is top, left, bottom, right, with the last two exclusive.
    const ShortRect area{0, 0, static_cast<int16_t>(process->mSource->GetHeight()),
                         static_cast<int16_t>(process->mSource->GetWidth())};
    mPixelArea = services.createFixedPixelArea(*process->mSource, area, mWidth, process->mDestination);
  }
}
