// Merges the runs of two blitters: the subject intersected with the clip, or the subject less
// the clip's coverage.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/BaseBlitter.h"

class CClippingBlitter final : public BaseBlitter {
 public:
  CClippingBlitter(std::unique_ptr<BaseBlitter> subject, std::unique_ptr<BaseBlitter> clip, bool subtract);

  void SetTarget(const Rect& rect, int32_t field) override;
  int32_t GetNextRun(BlitRun* run) override;
  FixedRect GetBounds() const override { return mBounds; }

 private:
  enum MergeState : int32_t { kCompare, kClipBehind, kSubjectBehind, kAligned, kClipExhausted };

  // Uses n pixels of a current run, fetching the blitter's next run once it is used up.
  static void Consume(BaseBlitter& blitter, BlitRun& run, int32_t& remaining, int32_t n);

  FixedRect mBounds;
  std::unique_ptr<BaseBlitter> mA;
  std::unique_ptr<BaseBlitter> mB;
  int32_t mARemaining = 0;
  int32_t mBRemaining = 0;
  BlitRun mARun{};
  BlitRun mBRun{};
  bool mSubtract;
  MergeState mState = kCompare;
};
