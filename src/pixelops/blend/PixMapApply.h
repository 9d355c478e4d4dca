#pragma once

#include <vector>

#include "image/PixWorld.h"
#include "image/render/SimpleMPRenderer.h"
#include "pixelops/blend/ApplyPixelLine.h"
#include "pixelops/blend/BlendSeams.h"

// How pixel choosers take part in unsharp masking: 0 they scale the amount, 1 they scale
// the threshold, 2 both.
enum UnSharpPixelChooserOption : int {
  kUnsharpChooserScalesAmount = 0,
  kUnsharpChooserScalesThreshold = 1,
  kUnsharpChooserScalesBoth = 2,
};

// Unsharp masking's two settings, named so that no caller can swap them: amount 0 changes
// nothing, threshold 0 sharpens every pixel. Both are in the build's amount units.
struct UnsharpSettings {
  ApplyAmount amount;
  ApplyAmount threshold;
};

// Lays a top image onto a bottom image in a blend mode, line by line. Two shares steer it:
//   modeAmount - how much of the mode's effect replaces the top image (0: the plain top);
//   opacity    - how much of that result replaces the bottom image (0: the bottom).
// Both are in the build's amount units (1.0, 256 or 32768 = full). Work covers the rows and
// columns that all the images share. Rows run as strips on the job queue, the dissolve
// modes included: each strip starts its generator where a serial walk would be.
class PixMapApply : public SimpleMPRenderer {
 public:
  // Three images: the result goes to destination, top is read.
  PixMapApply(const PixWorld& bottom, const PixWorld& destination, const PixWorld& top, PixelApplyMode mode,
              ApplyAmount modeAmount, ApplyAmount opacity, int seed);
  // Two images: destination holds the top on entry and receives the result.
  PixMapApply(const PixWorld& bottom, const PixWorld& destination, PixelApplyMode mode, ApplyAmount modeAmount,
              ApplyAmount opacity, int seed);
  // Unsharp masking: bottom is the unblurred image, destination holds its blurred copy and
  // receives the sharpened result. Choosers that do not select every pixel make their
  // weight maps at once; the choosers are not owned. rect limits the work when it differs
  // from the destination's bounds.
  PixMapApply(const PixWorld& bottom, const PixWorld& destination, UnsharpSettings settings,
              UnSharpPixelChooserOption option, ChooserWeightSource* const* choosers, int chooserCount,
              const ShortRect* rect);

  PixMapApply(const PixMapApply&) = delete;
  PixMapApply& operator=(const PixMapApply&) = delete;

  // Renders the blend into the destination; alphaScreen screens the bottom's alpha into the
  // result (1 - (1 - bottom) (1 - result)) where lines are applied without a mix. Needs no
  // allocation (rows are worked in fixed chunk buffers); returns true.
  bool Apply(bool alphaScreen);
  // Apply's result (without the alpha screen) for one row of count pixels read from the rows
  // given rather than the images: out may be the top's row, else overlaps neither. False,
  // writing nothing, for the modes that need more than the row: the boost curves, the
  // dissolves and unsharp masking.
  bool ApplyRow(const Pix* bottom, const Pix* top, Pix* out, int count) const;
  // Whether ApplyRow stands for Apply in this mode.
  bool AppliesByRows() const;
  // The unsharp stage; returns true.
  bool ApplyUnSharpMask();

  // The rows of a strip, from its top up to its bottom: style 0 blend-mix-apply, 1 no mix,
  // 2 unsharp; 3 and 4 copy the bottom and the top into the destination; other styles do
  // nothing. Strips may run concurrently.
  void RenderStrip(LongRect& strip, uint32_t style, SimpleRenderLineSequence* job) override;
  void RenderRows(long top, long bottom, unsigned style);

  // Runs the strips through another runner instead of the job queue (null: the queue
  // again); the runner must outlive Apply.
  void SetLineRunner(const LineRangeRunner* runner) { mRunner = runner; }

  int ActiveChooserCount() const { return mActiveChoosers; }
  int LastActiveChooser() const { return mLastActiveChooser; }

 private:
  void InitCommon(int seed);
  void RunStrips(unsigned style);
  Pix* DestinationRow(long y) const { return mDestination->Line(int(y)).pixels; }
  const Pix* BottomRow(long y) const { return mBottom->Line(int(y)).pixels; }
  const Pix* TopRow(long y) const { return mTop->Line(int(y)).pixels; }
  StdRand RandAtRow(long y) const;
  void CopyRow(Pix* to, const Pix* from) const;
  void CopyBottomToDestination();
  void CopyTopToDestination();
  enum class Route { kCopyBottom, kBoost, kMixAndApply, kCopyTop, kNoMix };
  Route ChooseRoute() const;
  // The mode the rows apply: none where the mode's amount is 0.
  PixelApplyMode RowMode() const { return mModeAmount == 0 ? kApplyNormal : mMode; }
  void RenderLineMixAndApply(long y, StdRand& rand);
  void RenderLineNoMix(long y, StdRand& rand);
  void MixAndApplyRow(const Pix* bottom, const Pix* top, Pix* out, int width, StdRand& rand, bool stream) const;
  void NoMixRow(const Pix* bottom, const Pix* top, Pix* out, int width, StdRand& rand, bool stream) const;
  void RenderLineUnsharpMask(long y, long left, long right);
  ChooserWeight ChooserWeightAt(long y, long x) const;

  enum : unsigned { kCopyBottomStyle = 3, kCopyTopStyle = 4 };
  static constexpr int kChunkPixels = 256;
  static constexpr unsigned kStripsPerWorker = 2;

  const PixWorld* mBottom;
  const PixWorld* mDestination;
  const PixWorld* mTop = nullptr;
  PixelApplyMode mMode;
  ApplyAmount mModeAmount;
  ApplyAmount mOpacity;
  std::vector<ChooserWeightSource*> mChoosers;
  int mActiveChoosers = 0;
  int mLastActiveChooser = -1;
  int mPreviousActiveChooser = -1;
  UnSharpPixelChooserOption mChooserOption = kUnsharpChooserScalesAmount;
  bool mChoosersScaleAmount = false;
  bool mChoosersScaleThreshold = false;
  int mSharedWidth = 0;  // the columns and rows all the images have
  long mSharedRows = 0;
  bool mInPlace;
  bool mStream = false;  // large destinations are written past the cache
  StdRand mRand;
  bool mAlphaScreen = false;
  bool mHasRect = false;
  ShortRect mRect{};
  const LineRangeRunner* mRunner = nullptr;
};
