// A host and a key frame for benchmarks of renderers: full quality, square pixels, no fields,
// no downsampling, stop checks inside jobs answered from the job queue; every parameter
// reads 0.
#pragma once

#include <cstdint>
#include <map>

#include "image/queue/BankQueue.h"
#include "params/BaseKeyFrame.h"
#include "host/Host.h"

namespace krvbench {

// Stands in for a real host and parameter set so that renderers can run on their own. BenchHost
// answers with constants and supplies no images, so callers pass theirs to the renderer directly;
// only its progress check looks at live queue state. The key frames cover two cases: one ignores
// writes, the other keeps values by parameter id.
class BenchHost : public Host {
 public:
  int GetDefInterpolation() override { return 0; }
  float GetAspectX() override { return 640.0f; }
  float GetAspectY() override { return 480.0f; }
  float GetFPS() override { return 30.0f; }
  bool CanDownsampleSource() override { return true; }
  // Writes through all four pointers unchecked, so none may be null. The 1/1 ratios agree with the
  // 1.0 factors below.
  bool GetDownsampleRatios(int* xNum, unsigned* xDen, int* yNum, unsigned* yDen) override {
    *xNum = *yNum = 1;
    *xDen = *yDen = 1;
    return true;
  }
  float GetDownsampleX() override { return 1.0f; }
  float GetDownsampleY() override { return 1.0f; }
  bool GetSource(long, XGWorld&) override { return false; }
  bool GetDestination(XGWorld&) override { return false; }
  bool GetFieldRendering() override { return false; }
  float GetFieldRenderingAspectY() override { return 1.0f; }
  bool IsField2() override { return false; }
  bool IsFieldDoubled() override { return false; }
  bool IsExportingFields() override { return false; }
  float GetProjectFPS() override { return 30.0f; }
  void* GetFrameCache() override { return nullptr; }
  uint32_t GetVideoFormat() override { return 0; }
  bool LoadImage(long, long, XGWorld&) override { return false; }
  int GetQuality() override { return 2; }
  int16_t ReportError() override { return 0; }
  bool ProgressReport(int, int, bool fromJob) override {
    // The interrupt flag is consulted only for a check made from a job, on a queue task or while
    // jobs are outstanding. Any other call reports no stop, so a render outside the queue runs to
    // its end.
    if (fromJob && (BankQueue::IsThisAnMPTask() || BankQueue::HasOutstandingJobs())) return BankQueue::IsInterrupted();
    return false;
  }
};

class BenchKeyFrame : public BaseKeyFrame {
 public:
  BenchKeyFrame() : BaseKeyFrame(ParamDescriptionRef{}) {}
  ParameterValue GetParamValue(uint32_t) override { return ParameterValue(); }
  // Writes are dropped, so one instance can serve many renders without carrying state between
  // them.
  void SetParamValue(uint32_t, ParameterValue) override {}
};

// A key frame of explicit values; anything else reads 0.
class ValueKeyFrame : public BaseKeyFrame {
 public:
  ValueKeyFrame() : BaseKeyFrame(ParamDescriptionRef{}) {}
  ParameterValue GetParamValue(uint32_t id) override {
    // Uses find rather than operator[], so that reading an unset id does not insert an entry and
    // lookups leave the map unchanged.
    const auto it = mValues.find(id);
    return it == mValues.end() ? ParameterValue() : it->second;
  }
  void SetParamValue(uint32_t id, ParameterValue value) override { mValues[id] = value; }

 private:
  std::map<uint32_t, ParameterValue> mValues;
};

}  // namespace krvbench
