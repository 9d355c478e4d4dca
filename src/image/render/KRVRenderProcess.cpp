/*
 * Drives a BaseKRVRenderer over its lines, with one reusable job per group. For each pass, Process
 * refills the jobs with their line range, style, source range and a fresh snapshot of the
 * renderer, seeds them if a seed was set, runs them and gathers their abort flags. The jobs share
 * the renderer and pass themselves to most of its render calls, so that it can reach their
 * snapshot and seed. SetSeed has to come before the pass it should affect.
 */
#include "image/render/KRVRenderProcess.h"

#include "image/queue/BankQueue.h"
#include "image/queue/JobRunner.h"
#include "image/render/BaseKRVRenderer.h"
#include "host/Host.h"


bool HostSaysStop(Host* host) { return host != nullptr && host->ProgressReport(0, 0, true); }

// Unsigned arithmetic wraps, so the sequence is the same everywhere: seed 1 gives 16838, then
// 5758. Job k's seed does not depend on the number of jobs, but the lines that job k covers do.
void FillJobSeeds(int32_t seed, uint32_t* seeds, int count) {
  uint32_t state = static_cast<uint32_t>(seed);
  for (int k = 0; k < count; ++k) {
    state = state * 1103515245u + 12345u;
    seeds[k] = (state >> 16) & 0x7FFF;
  }
}

// Pointers are copied as they are, so the snapshot owns nothing and the renderer's objects must
// outlive the run.
void KRVRendererSnapshot::Take(const BaseKRVRenderer& r) {
  mSource = r.mSource;
  mDestination = r.mDestination;
  mDstHeight = r.mDstHeight;
  mDstWidth = r.mDstWidth;
  mDstWidthBytes = r.mDstWidthBytes;
  mFieldRendering = r.mFieldRendering;
  mHighQuality = mHighQualityToo = r.mHighQuality;
  mPixelAspect = r.mPixelAspect;
  mInverseAspect = r.mInverseAspect;
  mDownsampleX = r.mHostDownsampleX;
  mDownsampleY = r.mHostDownsampleY;
  mHost = r.GetHost();
  mResampler = r.mResampler;
  mAlternateResampler = r.mAlternateResampler;
  mMix = r.mMix;
  mDstWidthOverAspectX = r.mDstWidthOverAspectX;
  mFrontLight = r.mFrontLight;
  mBackLight = r.mBackLight;
}

bool KRVRenderLineSequence::StopRequested() {
  if (!HostSaysStop(mHost)) return false;
  mAborted = true;
  return true;
}

void KRVRenderLineSequence::Process() {
  mAborted = false;
  // In range mode the loop walks source lines, while the job's own first and last line tell the
  // renderer which group of lines to fill.
  const bool rangeMode = mPass == 0 && mUseSourceRange;
  const int32_t first = mUseSourceRange ? mSourceFirst : mFirstLine;
  const int32_t last = mUseSourceRange ? mSourceLast : mLastLine;
  // Every job visits all columns but renders only its own rows of each. At a width of 100 it asks
  // for a stop at columns 0, 32, 64 and 96.
  if (mStyle == kStyleColumnChunks) {
    if (!mColumnPass) return;
    for (int32_t column = 0; column < mSnapshot.mDstWidth; ++column) {
      if (column % kLinesPerStopCheck == 0 && StopRequested()) return;
      mRenderer->RenderColumnChunk(static_cast<uint32_t>(column), mFirstLine, mLastLine, mPass, this);
    }
    return;
  }
  if (mColumnPass) return;
  if (mStyle == kStyleStrip) {
    mRenderer->RenderStrip(mStrip, mPass, this);
    return;
  }
  for (int32_t line = first; line <= last; ++line) {
    const auto l = static_cast<uint32_t>(line);
    if (l % kLinesPerStopCheck == 0 && StopRequested()) return;
    if (rangeMode) {
      mRenderer->RenderLine(l, mFirstLine, mLastLine, this);
    } else if (mPass != 0) {
      mRenderer->RenderLine(l, mPass);
    } else {
      mRenderer->RenderLine(l);
    }
  }
}

KRVRenderProcess::KRVRenderProcess(Host* host, BaseKRVRenderer* renderer, bool processorsOnly)
    : LineGroup(host), mRenderer(renderer) {
  BankQueue* queue = host != nullptr ? host->GetBankQueue() : nullptr;
  mUseQueue = queue != nullptr;
  const int groups =
      mUseQueue ? GroupsForProcessors(BankQueue::CountProcessors(), processorsOnly) : 1;
  // The split is made once, here, so the renderer must already know its heights.
  const int lines = renderer->GetLinesFromSource() ? renderer->mSrcHeight : renderer->mDstHeight;
  LineGroupSetup(lines, groups, 0, false);
}

KRVRenderProcess::~KRVRenderProcess() = default;

void KRVRenderProcess::SetSeed(int seed) {
  // The separate flag lets any integer, -1 included, serve as a seed.
  mSeed = seed;
  mSeedSet = true;
}

bool KRVRenderProcess::Process() { return Process(0, false, kStyleLines); }

bool KRVRenderProcess::Process(uint32_t pass, bool columnPass, MPProcessStyle style) {
  if (HostSaysStop(mHost)) return true;
  BankQueue* queue = mHost != nullptr ? mHost->GetBankQueue() : nullptr;
  mUseQueue = queue != nullptr;

  // Jobs are made on the first pass and kept, so GetJob needs an earlier Process call and its
  // results last until the next one.
  if (mJobs.empty()) {
    mJobs.reserve(static_cast<size_t>(mGroupCount));
    for (int i = 0; i < mGroupCount; ++i) mJobs.push_back(std::make_unique<KRVRenderLineSequence>());
  }
  std::vector<Job*> jobs;
  jobs.reserve(mJobs.size());
  for (int i = 0; i < mGroupCount; ++i) {
    KRVRenderLineSequence& job = *mJobs[i];
    job.mFirstLine = mFirstLine[i];
    job.mLastLine = mLastLine[i];
    job.mUseQueue = mUseQueue;
    job.mAborted = false;
    job.mRenderer = mRenderer;
    job.mHost = mHost;
    job.mPass = pass;
    job.mGroupIndex = i;
    job.mColumnPass = columnPass;
    job.mStyle = style;
    job.mSnapshot.Take(*mRenderer);
    job.mStrip = ShortRect{static_cast<int16_t>(mFirstLine[i]), 0, static_cast<int16_t>(mLastLine[i] + 1),
                           static_cast<int16_t>(mRenderer->mDstWidth)};
    // Reset first, as a reused job still holds the range of its previous pass.
    job.mSourceFirst = job.mSourceLast = -1;
    job.mUseSourceRange = mRenderer->GetSourceLoopRange(mFirstLine[i], mLastLine[i], &job.mSourceFirst,
                                                        &job.mSourceLast);
    // Runs on the calling thread before any job starts.
    mRenderer->InitTaskData(i);
    jobs.push_back(&job);
  }
  // Seeding is repeated for each pass, so every pass starts from the same seeds.
  if (mSeedSet) {
    std::vector<uint32_t> seeds(jobs.size());
    FillJobSeeds(mSeed, seeds.data(), static_cast<int>(seeds.size()));
    for (size_t k = 0; k < seeds.size(); ++k) mJobs[k]->mSeed = seeds[k];
  }

  bool stopped = RunJobs(queue, mHost, jobs.data(), jobs.size());
  for (const Job* job : jobs) stopped = stopped || static_cast<const KRVRenderLineSequence*>(job)->mAborted;
  // Always ask: the host latches its stop answer for the command.
  return HostSaysStop(mHost) || stopped;
}
