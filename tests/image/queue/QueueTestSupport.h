// A scripted host and processor-count scope for tests of the job queue and render drivers.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>

#include "compat/Multiprocessing.h"
#include "image/queue/BankQueue.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/BaseKeyFrame.h"
#include "host/Host.h"

// Answers like the effect host: inside jobs (on a worker, or on a thread waiting for its
// jobs) a stop check reads the render's stop flag; anything else reaches the "host", which
// must then be on the thread that made this object. Stop answers are scripted.
class ScriptedHost : public Host {
 public:
  ScriptedHost() : mOwner(std::this_thread::get_id()) {}

  int GetDefInterpolation() override { return 0; }
  float GetAspectX() override { return mAspectX; }
  float GetAspectY() override { return mAspectY; }
  float GetFPS() override { return 30.0f; }
  bool CanDownsampleSource() override { return true; }
  bool GetDownsampleRatios(int* xNum, unsigned* xDen, int* yNum, unsigned* yDen) override {
    *xNum = mXNum;
    *xDen = mXDen;
    *yNum = mYNum;
    *yDen = mYDen;
    return true;
  }
  float GetDownsampleX() override { return float(mXNum) / float(mXDen); }
  float GetDownsampleY() override { return float(mYNum) / float(mYDen); }
  bool GetSource(long, XGWorld&) override { return false; }
  bool GetDestination(XGWorld&) override { return false; }
  bool GetFieldRendering() override { return false; }
  float GetFieldRenderingAspectY() override { return mFieldAspect; }
  bool IsField2() override { return false; }
  bool IsFieldDoubled() override { return false; }
  bool IsExportingFields() override { return false; }
  float GetProjectFPS() override { return 30.0f; }
  void* GetFrameCache() override { return nullptr; }
  uint32_t GetVideoFormat() override { return 0; }
  bool LoadImage(long, long, XGWorld&) override { return false; }
  int GetQuality() override { return 2; }
  int16_t ReportError() override { return 0; }
  bool CanMP() override { return mCanMP; }

  bool ProgressReport(int done, int total, bool fromJob) override {
    if (fromJob && (BankQueue::IsThisAnMPTask() || BankQueue::HasOutstandingJobs())) {
      return BankQueue::IsInterrupted();
    }
    if (std::this_thread::get_id() != mOwner.load()) mForeignCalls.fetch_add(1);
    const int call = mHostCalls.fetch_add(1) + 1;
    if (!fromJob) mWaitPolls.fetch_add(1);
    if (mOnPoll && !fromJob) mOnPoll(done, total);
    return mStopFromCall > 0 && call >= mStopFromCall;
  }

  // The render runs on the calling thread from now on.
  void AdoptThisThread() { mOwner.store(std::this_thread::get_id()); }

  // The host says "stop" from its n-th call on (0: never).
  int mStopFromCall = 0;
  std::function<void(int, int)> mOnPoll;
  std::atomic<int> mHostCalls{0};
  std::atomic<int> mWaitPolls{0};
  std::atomic<int> mForeignCalls{0};
  bool mCanMP = true;
  int mXNum = 1, mYNum = 1;
  unsigned mXDen = 1, mYDen = 1;
  float mAspectX = 640.0f, mAspectY = 480.0f, mFieldAspect = 1.0f;

 private:
  std::atomic<std::thread::id> mOwner;
};

// A key frame of explicit values; anything else reads 0.
class TestKeyFrame : public BaseKeyFrame {
 public:
  TestKeyFrame() : BaseKeyFrame(ParamDescriptionRef{}) {}
  ParameterValue GetParamValue(uint32_t id) override {
    auto it = mValues.find(id);
    return it == mValues.end() ? ParameterValue() : it->second;
  }
  void SetParamValue(uint32_t id, ParameterValue value) override { mValues[id] = value; }

 private:
  std::map<uint32_t, ParameterValue> mValues;
};

// Runs a test with a given processor count and a fresh module queue; ends the queue after.
class ProcessorScope {
 public:
  explicit ProcessorScope(unsigned long processors) {
    GetGlobalBankQueueObject().Get().Finalize();
    MPSetProcessorsForTesting(processors);
    InstallGlobalBankQueue();
  }
  ~ProcessorScope() {
    GetGlobalBankQueueObject().Get().Finalize();
    MPSetProcessorsForTesting(0);
  }
  ProcessorScope(const ProcessorScope&) = delete;
  ProcessorScope& operator=(const ProcessorScope&) = delete;
};
