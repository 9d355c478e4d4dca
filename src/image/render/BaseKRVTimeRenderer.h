// Line renderers that render from a point in time with a float scratch buffer per job; the
// multi-processed one is its own line group and runs its own jobs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image/queue/LineGroup.h"
#include "image/render/BaseKRVRenderer.h"
#include "image/render/FXTime.h"
#include "image/render/KRVRenderProcess.h"

class FilterShell;

// The time values a job uses, cached from the time record and the constructor.
struct KRVTimeValues {
  int32_t mCurrentTime = 0;
  int32_t mFrameTime = 0;
  int32_t mTimeScale = 0;
  int32_t mTimeStep = 0;
  float mShutter = 0.0f;
  float mFraction = 0.0f;
  float mFrameRatio = 0.0f;
  float mLifeSteps = 0.0f;
};

class BaseKRVTimeRenderer : public BaseKRVRenderer {
 public:
  BaseKRVTimeRenderer(Host* host, BaseKeyFrame& keyFrame, FilterShell* filter, int* data,
                      const PixWorld* source, const PixWorld* destination, const FX_Time& time,
                      float lifeSteps);

  FilterShell* mFilter;
  int* mData;  // filter-owned, handed to every job
  FX_Time mTime;
  KRVTimeValues mValues;
};

class BaseKRVMPTimeRenderer;

class BaseKRVTimeRendererLineSequence : public KRVRenderLineSequence {
 public:
  // Sets up one job whose first and last lines are already set.
  void Initialize(Host* host, BaseKRVTimeRenderer* renderer, bool useQueue);

  std::unique_ptr<float[]> mBuffer;
  std::size_t mBufferFloats = 0;
  float* mRow = nullptr;  // one destination row into the buffer
  int32_t mRows = 0;      // group lines + 2
  int* mData = nullptr;
  KRVTimeValues mValues;
};

class BaseKRVMPTimeRenderer : public BaseKRVTimeRenderer, public LineGroup {
 public:
  // One group on the calling thread without a queue or with multiprocessing switched off by
  // parameter 0x7A0020.
  BaseKRVMPTimeRenderer(Host* host, BaseKeyFrame& keyFrame, FilterShell* filter, int* data,
                        const PixWorld* source, const PixWorld* destination, const FX_Time& time,
                        float lifeSteps, bool processorsOnly);
  ~BaseKRVMPTimeRenderer() override;

  using BaseKRVRenderer::RenderLine;
  void RenderLine(uint32_t line) override;
  void SetHost(Host* host) override;
  // True when any job saw the render stopped (or the host says so). Raises a job's failure
  // once all jobs have ended.
  bool Process() override;

  Host* GetHost() const { return BaseKRVRenderer::GetHost(); }
  bool GetUseQueue() const { return mUseQueue; }
  bool WasInterrupted() const { return mInterrupted; }
  const BaseKRVTimeRendererLineSequence& GetJob(int group) const { return *mJobs[group]; }

 protected:
  // The job of a group: made before, completed after the base's Initialize (plain jobs here).
  virtual std::unique_ptr<BaseKRVTimeRendererLineSequence> NewJob();
  virtual void PrepareJob(BaseKRVTimeRendererLineSequence& job);

  bool mUseQueue = false;
  bool mInterrupted = false;
  std::vector<std::unique_ptr<BaseKRVTimeRendererLineSequence>> mJobs;
};
