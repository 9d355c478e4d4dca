/*
 * Snapshots one moment's time values and spreads the destination lines over jobs, each with its
 * own scratch buffer. The constructor fixes queue use and the line groups; Process then builds one
 * job per group, runs them through RunJobs and gathers whether the render was stopped. Jobs share
 * the filter's data pointer but copy the time values. They stay in mJobs until the next Process
 * call, so they can still be read afterwards.
 */
#include "image/render/BaseKRVTimeRenderer.h"

#include "image/queue/BankQueue.h"
#include "image/queue/JobRunner.h"
#include "host/Host.h"

BaseKRVTimeRenderer::BaseKRVTimeRenderer(Host* host, BaseKeyFrame& keyFrame, FilterShell* filter, int* data,
                                         const PixWorld* source, const PixWorld* destination,
                                         const FX_Time& time, float lifeSteps)
    : BaseKRVRenderer(host, keyFrame, source, destination, false), mFilter(filter), mData(data), mTime(time) {
  mValues.mCurrentTime = time.currentTime;
  mValues.mFrameTime = time.frameTime;
  mValues.mTimeScale = time.timeScale;
  mValues.mTimeStep = time.timeStep;
  mValues.mShutter = static_cast<float>(time.shutter);
  mValues.mFraction = static_cast<float>(time.fraction);
  mValues.mFrameRatio = time.frameRatio;
  mValues.mLifeSteps = lifeSteps;
}

void BaseKRVTimeRendererLineSequence::Initialize(Host* host, BaseKRVTimeRenderer* renderer, bool useQueue) {
  mRenderer = renderer;
  mUseQueue = useQueue;
  mHost = host;
  mPass = 0;
  mGroupIndex = -1;
  mColumnPass = false;
  mStyle = kStyleLines;
  mAborted = false;
  mSnapshot.Take(*renderer);
  mStrip = ShortRect{static_cast<int16_t>(mFirstLine), 0, static_cast<int16_t>(mLastLine + 1),
                     static_cast<int16_t>(renderer->mDstWidth)};
  const int32_t rowFloats = renderer->GetLinesFromSource() ? renderer->mSrcWidth : renderer->mDstWidth;
  mRows = mLastLine - mFirstLine + 3;
  mBufferFloats = static_cast<std::size_t>(mRows) * static_cast<std::size_t>(rowFloats > 0 ? rowFloats : 0);
  mBuffer = std::make_unique<float[]>(mBufferFloats);
  mRow = mBuffer.get() + (renderer->mDstWidth <= static_cast<int32_t>(mBufferFloats) ? renderer->mDstWidth : 0);
  mData = renderer->mData;
  mValues = renderer->mValues;
}

BaseKRVMPTimeRenderer::BaseKRVMPTimeRenderer(Host* host, BaseKeyFrame& keyFrame, FilterShell* filter, int* data,
                                             const PixWorld* source, const PixWorld* destination,
                                             const FX_Time& time, float lifeSteps, bool processorsOnly)
    : BaseKRVTimeRenderer(host, keyFrame, filter, data, source, destination, time, lifeSteps), LineGroup(host) {
  const bool queue = host != nullptr && host->GetBankQueue() != nullptr;
  mUseQueue = queue && keyFrame.GetParamValue(kParamNoMultiprocessing).Int() == 0;
  const int groups = mUseQueue ? GroupsForProcessors(BankQueue::CountProcessors(), processorsOnly) : 1;
  // Uses the destination height cached by the base; a height of 0 makes no groups, and Process
  // then has no jobs.
  LineGroupSetup(mDstHeight, groups, 0, false);
}

BaseKRVMPTimeRenderer::~BaseKRVMPTimeRenderer() = default;

void BaseKRVMPTimeRenderer::RenderLine(uint32_t) {}

std::unique_ptr<BaseKRVTimeRendererLineSequence> BaseKRVMPTimeRenderer::NewJob() {
  return std::make_unique<BaseKRVTimeRendererLineSequence>();
}

void BaseKRVMPTimeRenderer::PrepareJob(BaseKRVTimeRendererLineSequence&) {}

// The two bases each hold their own host, so both have to be told; GetHost reads the renderer's.
void BaseKRVMPTimeRenderer::SetHost(Host* host) {
  BaseKRVTimeRenderer::SetHost(host);
  LineGroup::SetHost(host);
}

bool BaseKRVMPTimeRenderer::Process() {
  Host* host = GetHost();
  BankQueue* queue = mUseQueue && host != nullptr ? host->GetBankQueue() : nullptr;
  mInterrupted = false;
  mJobs.clear();
  std::vector<Job*> jobs;
  for (int i = 0; i < mGroupCount; ++i) {
    auto job = NewJob();
    job->mFirstLine = mFirstLine[i];
    job->mLastLine = mLastLine[i];
    job->Initialize(host, this, queue != nullptr);
    // Comes after Initialize, which would otherwise overwrite fields that an override sets.
    PrepareJob(*job);
    // The raw pointer is taken before the move empties job; mJobs keeps the object alive while
    // RunJobs uses it.
    jobs.push_back(job.get());
    mJobs.push_back(std::move(job));
  }
  // Every job's stop counts, not only the first's; no groups, no jobs to ask.
  mInterrupted = RunJobs(queue, host, jobs.data(), jobs.size());
  // RunJobs reports stops that were thrown; this adds jobs that set mAborted and ended normally.
  for (const auto& job : mJobs) mInterrupted = mInterrupted || job->mAborted;
  return mInterrupted;
}
