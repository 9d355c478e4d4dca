/*
 * Walks two run streams side by side in raster order and hands out their intersection or
 * difference. SetTarget loads a first run from each source; GetNextRun then steps a state machine
 * that compares the two positions, trims or skips the run that lies behind, and combines the
 * stretch they share. The unused rest of each current run stays in the members between calls, so
 * one source run may come out in several pieces.
 */
#include "draw/CClippingBlitter.h"

#include <algorithm>

namespace {
bool Behind(const BaseBlitter::BlitRun& a, const BaseBlitter::BlitRun& b) {
  return a.y < b.y || (a.y == b.y && a.x < b.x);
}
}  // namespace

CClippingBlitter::CClippingBlitter(std::unique_ptr<BaseBlitter> subject, std::unique_ptr<BaseBlitter> clip,
                                   bool subtract)
    : mA(std::move(subject)), mB(std::move(clip)), mSubtract(subtract) {
  const FixedRect a = mA->GetBounds(), b = mB->GetBounds();
  mBounds = subtract ? a
                     : FixedRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                                 std::min(a.bottom, b.bottom)};
}

void CClippingBlitter::SetTarget(const Rect& rect, int32_t field) {
  mA->SetTarget(rect, field);
  mB->SetTarget(rect, field);
  mARemaining = mA->GetNextRun(&mARun);
  mBRemaining = mB->GetNextRun(&mBRun);
  mState = kCompare;
}

void CClippingBlitter::Consume(BaseBlitter& blitter, BlitRun& run, int32_t& remaining, int32_t n) {
  if (remaining > n) {
    remaining -= n;
    run.x += n;
  } else {
    remaining = blitter.GetNextRun(&run);
  }
}

int32_t CClippingBlitter::GetNextRun(BlitRun* run) {
  for (;;) {
    switch (mState) {
      case kCompare:
        if (mARemaining == 0) return 0;
        if (mBRemaining == 0) {
          if (!mSubtract) return 0;
          mState = kClipExhausted;
        } else if (Behind(mBRun, mARun)) {
          mState = kClipBehind;
        } else if (Behind(mARun, mBRun)) {
          mState = kSubjectBehind;
        } else {
          mState = kAligned;
        }
        break;
      case kClipBehind:
        // A clip at x 2 with 10 pixels and a subject at x 5 in the same row: the clip loses 3
        // pixels, becomes x 5 with 7 left, and the two are aligned. A clip run ending at or before
        // the subject's start is dropped whole.
        if (mBRun.y == mARun.y && mBRun.x + mBRemaining > mARun.x) {
          mBRemaining -= mARun.x - mBRun.x;
          mBRun.x = mARun.x;
          mState = kAligned;
        } else {
          mBRemaining = mB->GetNextRun(&mBRun);
          mState = kCompare;
        }
        break;
      case kSubjectBehind: {
        int32_t n = mARemaining;
        mState = kCompare;
        // Only the subject's pixels before the clip's start are used up here; they lie outside the
        // clip, so subtraction hands them out and intersection drops them.
        if (mARun.y == mBRun.y && mARun.x + mARemaining > mBRun.x) {
          n = mBRun.x - mARun.x;
          mState = kAligned;
        }
        // Copied first, because Consume moves mARun or replaces it with the next run.
        const BlitRun part = mARun;
        Consume(*mA, mARun, mARemaining, n);
        if (mSubtract) {
          *run = part;
          return n;
        }
        break;
      }
      case kAligned: {
        const int32_t n = std::min(mARemaining, mBRemaining);
        mState = kCompare;
        const bool gives = !(mSubtract && mBRun.coverage >= 0x10000);
        // Subtraction limits the subject to what the clip leaves: subject 0xC000 and clip 0x6000
        // give min(0xC000, 0xA000) = 0xA000.
        const Fixed coverage = mSubtract ? std::min(mARun.coverage, 0x10000 - mBRun.coverage)
                                         : std::min(mARun.coverage, mBRun.coverage);
        const BlitRun at = mARun;
        Consume(*mA, mARun, mARemaining, n);
        Consume(*mB, mBRun, mBRemaining, n);
        if (gives) {
          *run = {at.x, at.y, coverage};
          return n;
        }
        break;
      }
      // Reached only when subtracting; the rest of the subject passes unchanged, and the state
      // holds until the next SetTarget.
      case kClipExhausted: {
        if (mARemaining <= 0) return 0;
        *run = mARun;
        const int32_t n = mARemaining;
        mARemaining = mA->GetNextRun(&mARun);
        return n;
      }
    }
  }
}
