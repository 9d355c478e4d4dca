// The line-group base of the resampling, convolution and distortion processes, and their
// job base with per-job line buffers and a pixel-area sampler.
#pragma once

#include <cstdint>
#include <memory>

#include "image/BuildPixel.h"
#include "image/queue/LineGroup.h"

class BankQueue;
class FixedPixelArea;
class PixWorld;
class PixelChooser;
class ProcessMap;

class FilterProcess : public LineGroup {
 public:
  // 16 groups with a job queue from the host, else 1, over the destination's rows.
  FilterProcess(Host* host, const PixWorld* destination, const PixWorld* source);
  // A requested count (> 0) is capped at 2 x processors and 64, also without a queue;
  // otherwise min(2 x processors, 64) with a queue and 1 without.
  FilterProcess(Host* host, const PixWorld* destination, const PixWorld* source, int requestedGroups,
                int lines, int firstLine);
  ~FilterProcess() override;

  void SetHost(Host* host) override;
  bool Process() override = 0;
  virtual int GetNumPixelChoosers();
  virtual ProcessMap* GetPixelChooserMap(int index);
  virtual PixelChooser* GetPixelChooser(int index);

  const PixWorld* mDestination;
  const PixWorld* mSource;
  bool mSetUpFlag = false;
  bool mUseQueue = false;

 protected:
  // Runs the subclass's jobs on the queue the host offers (or here); true when stopped.
  bool RunJobs(Job* const* jobs, std::size_t count);

 private:
  void Split(int requestedGroups, int lines, int firstLine);
};

class FilterLineSequence : public LineSequence {
 public:
  FilterLineSequence() = default;
  ~FilterLineSequence() override;

  // Takes the process's host, destination width and queue flag, allocates the line buffers
  // and builds the pixel-area sampler over the whole source (through the resampling
  // services; null without them).
  void Initialize(FilterProcess* process, bool weights, const PixFloat& colour, int32_t applyMode,
                  bool extra, float amount);

  FilterProcess* mProcess = nullptr;
  Host* mHost = nullptr;
  int32_t mWidth = 0;
  int32_t mWidthPlus1 = 0;
  std::unique_ptr<uint64_t[]> mBuffer1;
  std::unique_ptr<uint64_t[]> mBuffer2;
  std::unique_ptr<float[]> mWeights;
  FixedPixelArea* mPixelArea = nullptr;
  bool mUseQueue = false;
  bool mHasWeights = false;
  bool mExtra = false;
  PixFloat mColour{};
  int32_t mApplyMode = 0;  // blend mode of the pixel operations
  float mAmount = 0.0f;
};
