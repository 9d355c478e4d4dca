/*
 * Renders a SimpleMPRenderer line by line or in strips, through one job per line group. The
 * renderer decides whether a job queue may be used; SimpleRenderProcess takes its split from that,
 * then fills and runs its jobs for each pass. A job calls back into the shared renderer and
 * records in mAborted whether it broke off, which Process combines with the runner's own answer.
 */
#include "image/render/SimpleMPRenderer.h"

#include "image/PixWorld.h"
#include "image/queue/BankQueue.h"
#include "image/queue/GlobalBankQueue.h"
#include "image/queue/JobRunner.h"
#include "host/Host.h"

namespace {
int32_t WorldWidth(const PixWorld* w) { return w != nullptr ? static_cast<int32_t>(w->GetWidth()) : 0; }
int32_t WorldHeight(const PixWorld* w) { return w != nullptr ? static_cast<int32_t>(w->GetHeight()) : 0; }
}  // namespace

SimpleMPRenderer::SimpleMPRenderer(int width, int height, Host* host, bool noMultiprocessing,
                                   const PixWorld* source, const PixWorld* destination)
    : mNoMultiprocessing(noMultiprocessing),
      mSource(source),
      mDestination(destination),
      mHost(host),
      mHeight(height),
      mWidth(width) {}

// The size is the destination's, or 0 by 0 without one, which leaves no lines to render.
SimpleMPRenderer::SimpleMPRenderer(const PixWorld* source, const PixWorld* destination, Host* host,
                                   bool noMultiprocessing)
    : SimpleMPRenderer(WorldWidth(destination), WorldHeight(destination), host, noMultiprocessing, source,
                       destination) {}

SimpleMPRenderer::~SimpleMPRenderer() = default;

// Empty defaults let a renderer override only the calls that its style and passes use.
void SimpleMPRenderer::RenderLine(uint32_t) {}
void SimpleMPRenderer::RenderLine(uint32_t, uint32_t) {}
void SimpleMPRenderer::RenderLine(uint32_t, int32_t, int32_t, SimpleRenderLineSequence*) {}
void SimpleMPRenderer::RenderColumn(uint32_t, uint32_t, SimpleRenderLineSequence*) {}
void SimpleMPRenderer::RenderStrip(LongRect&, uint32_t, SimpleRenderLineSequence*) {}
void SimpleMPRenderer::RenderLineChunk(uint32_t, int32_t, int32_t, uint32_t, SimpleRenderLineSequence*) {}
void SimpleMPRenderer::RenderColumnChunk(uint32_t, int32_t, int32_t, uint32_t, SimpleRenderLineSequence*) {}
void SimpleMPRenderer::InitTaskData(int32_t) {}

// A null result means the groups run without a queue. A missing host does not rule the queue out;
// only a host that denies multiprocessing does.
BankQueue* SimpleMPRenderer::GetBankQueue() {
  if (mNoMultiprocessing) return nullptr;
  if (mHost != nullptr && !mHost->CanMP()) return nullptr;
  return GetGlobalBankQueue(mHost);
}

void SimpleRenderLineSequence::Process() {
  mAborted = false;
  if (mStyle == kStyleColumnChunks) return;
  if (mStyle == kStyleStrip) {
    // The inclusive range turns into an exclusive edge: columns 5 to 9 of a 100-row image give {0,
    // 5, 100, 10}. A strip is one call, with no stop check here between its lines.
    LongRect strip = mByColumns ? LongRect{0, mFirstLine, mRenderer->mHeight, mLastLine + 1}
                                 : LongRect{mFirstLine, 0, mLastLine + 1, mRenderer->mWidth};
    mRenderer->RenderStrip(strip, mPass, this);
    return;
  }
  for (int32_t line = mFirstLine; line <= mLastLine; ++line) {
    const auto l = static_cast<uint32_t>(line);
    if (l % kLinesPerStopCheck == 0 && HostSaysStop(mHost)) {
      mAborted = true;
      return;
    }
    if (mByColumns) continue;
    // Pass 0 goes to the overload without a pass number, so a single-pass renderer needs only that
    // one.
    if (mPass == 0) {
      mRenderer->RenderLine(l);
    } else {
      mRenderer->RenderLine(l, mPass);
    }
  }
}

SimpleRenderProcess::SimpleRenderProcess(Host* host, SimpleMPRenderer* renderer, bool processorsOnly,
                                         bool byColumns, unsigned multiplier, bool singleGroup)
    : LineGroup(host), mRenderer(renderer), mByColumns(byColumns) {
  BankQueue* queue = renderer->GetBankQueue();
  // singleGroup turns the queue off as well, leaving one group that covers everything.
  mUseQueue = queue != nullptr && !singleGroup;
  const int groups =
      mUseQueue ? GroupsForProcessors(BankQueue::CountProcessors(), processorsOnly, multiplier) : 1;
  LineGroupSetup(byColumns ? renderer->mWidth : renderer->mHeight, groups, 0, false);
}

SimpleRenderProcess::~SimpleRenderProcess() = default;

bool SimpleRenderProcess::Process() { return Process(0, kStyleLines); }

bool SimpleRenderProcess::Process(uint32_t pass, MPProcessStyle style) {
  if (HostSaysStop(mHost)) return true;
  // The split stays as constructed, but the queue is fetched anew for each run.
  BankQueue* queue = mUseQueue ? mRenderer->GetBankQueue() : nullptr;
  // Created once and refilled below, so later passes reuse the same job objects.
  if (mJobs.empty()) {
    for (int i = 0; i < mGroupCount; ++i) mJobs.push_back(std::make_unique<SimpleRenderLineSequence>());
  }
  std::vector<Job*> jobs;
  for (int i = 0; i < mGroupCount; ++i) {
    SimpleRenderLineSequence& job = *mJobs[i];
    job.mFirstLine = mFirstLine[i];
    job.mLastLine = mLastLine[i];
    job.mRenderer = mRenderer;
    job.mUseQueue = queue != nullptr;
    job.mHost = mHost;
    job.mByColumns = mByColumns;
    job.mPass = pass;
    job.mGroupIndex = i;
    job.mStyle = style;
    job.mAborted = false;
    jobs.push_back(&job);
  }
  // A skipped render counts as not stopped, and InitTaskData is not called for it.
  if (mRenderer->mSkip) return false;
  // Every group's data is prepared before the first job can start.
  for (int i = 0; i < mGroupCount; ++i) mRenderer->InitTaskData(i);
  bool stopped = RunJobs(queue, mHost, jobs.data(), jobs.size());
  for (const auto& job : mJobs) stopped = stopped || job->mAborted;
  return stopped;
}
