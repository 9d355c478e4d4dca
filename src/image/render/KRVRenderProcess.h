// Runs a line renderer: one job per line group on the job queue, or the groups one after the
// other on the calling thread without one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image/ImageGeometry.h"
#include "image/queue/LineGroup.h"

class AreaResample;
class BaseKRVRenderer;
class LightApply;
class PixWorld;

enum MPProcessStyle : int32_t { kStyleLines = 0, kStyleColumnChunks = 1, kStyleStrip = 2 };

// Per-job random state.
struct KRVRandomNumbers {
  uint32_t mSeed = 0;
};

// What a job keeps of its renderer for its own use.
struct KRVRendererSnapshot {
  const PixWorld* mSource = nullptr;
  const PixWorld* mDestination = nullptr;
  int32_t mDstHeight = 0;
  int32_t mDstWidth = 0;
  int32_t mDstWidthBytes = 0;
  bool mFieldRendering = false;
  bool mHighQuality = false;
  bool mHighQualityToo = false;
  float mPixelAspect = 1.0f;
  float mInverseAspect = 1.0f;
  float mDownsampleX = 1.0f;
  float mDownsampleY = 1.0f;
  Host* mHost = nullptr;
  AreaResample* mResampler = nullptr;
  AreaResample* mAlternateResampler = nullptr;
  float mMix = 0.0f;
  float mDstWidthOverAspectX = 0.0f;
  LightApply* mFrontLight = nullptr;
  LightApply* mBackLight = nullptr;

  void Take(const BaseKRVRenderer& renderer);
};

class KRVRenderLineSequence : public LineSequence, public KRVRandomNumbers {
 public:
  void Process() override;

  BaseKRVRenderer* mRenderer = nullptr;
  Host* mHost = nullptr;
  bool mUseQueue = false;
  bool mAborted = false;
  uint32_t mPass = 0;
  int32_t mGroupIndex = 0;
  bool mColumnPass = false;
  MPProcessStyle mStyle = kStyleLines;
  ShortRect mStrip{0, 0, 0, 0};
  bool mUseSourceRange = false;
  int32_t mSourceFirst = -1;
  int32_t mSourceLast = -1;
  KRVRendererSnapshot mSnapshot;

 protected:
  // Asks whether the render was stopped (inside a job: the render's stop flag); a stop marks
  // the job aborted.
  bool StopRequested();
};

class KRVRenderProcess : public LineGroup {
 public:
  KRVRenderProcess(Host* host, BaseKRVRenderer* renderer, bool processorsOnly = false);
  ~KRVRenderProcess() override;

  void SetSeed(int seed);
  bool Process() override;
  // True when the render was stopped. Raises a job's failure once all jobs have ended.
  bool Process(uint32_t pass, bool columnPass, MPProcessStyle style);

  const KRVRenderLineSequence& GetJob(int group) const { return *mJobs[group]; }
  bool GetUseQueue() const { return mUseQueue; }

 private:
  BaseKRVRenderer* mRenderer;
  bool mUseQueue = false;
  bool mSeedSet = false;
  int32_t mSeed = -1;
  std::vector<std::unique_ptr<KRVRenderLineSequence>> mJobs;
};

// The seed sequence of a seeded render: job k gets bits 16 to 30 of the k-th step of the
// linear congruential generator started at `seed`.
void FillJobSeeds(int32_t seed, uint32_t* seeds, int count);

// Jobs ask whether the render was stopped at every line (column) index divisible by this.
inline constexpr uint32_t kLinesPerStopCheck = 32;

// Whether `host` asks for a stop (no host: never).
bool HostSaysStop(Host* host);
