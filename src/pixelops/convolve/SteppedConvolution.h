#pragma once

#include <optional>
#include <vector>

#include "image/PixWorld.h"
#include "pixelops/blur/ConvolutionKernel.h"
#include "host/HostDependent.h"

class ProcessMap;

// What a set-up with process maps asks of a stepped convolution: a map given at
// construction makes the image passes render nothing; a chooser option above 1 other than 5
// (chooser-limited) makes the map passes handed a chooser map render nothing, and so does a
// weighted-sum mode other than 0. Nothing renders those modes: their destinations stay as
// they were.
struct SteppedMapOptions {
  bool constructionMap = false;
  int chooserOption = 0;
  int weightedSumMode = 0;
};

// One pass of an integer kernel along rows or columns over an area of an image, renormalised
// at the image's borders: taps that fall outside drop out of both the sum and the divisor.
//
// The kernel is cut into boxes, each a constant level over a run of taps; a symmetric kernel
// becomes nested centred boxes, one per distinct level (its steps). Every box sum is the
// difference of two prefix sums of the line, so a pixel costs one multiply-add per box
// whatever the kernel's width. The float build sums the taps directly in single precision
// instead (FloatTapPasses): with vector multiply-adds that costs less than the boxes' double
// sums, and it gives the same result up to rounding.
//
// Alpha quality 1 accumulates alpha-weighted colours and divides them by the alpha sum
// (straight colour out, alpha = alpha sum / divisor); any other quality, and any kernel with
// a negative tap, ignores the source's alpha and writes opaque pixels.
class SteppedConvolution : public HostDependent {
 public:
  // A plain convolution with more levels than this renders nothing (Declines).
  static constexpr int kMaxPlainSteps = 50;
  // Passes split into at most this many groups (a few per worker, for balance).
  static constexpr int kMaxGroups = 64;

  struct Box {
    int low, high;  // tap positions relative to the centre, inclusive
    int height;
  };

  SteppedConvolution(Host* host, const ConvolutionKernel& kernel, ShortRect area, int alphaQuality = 1,
                     bool plain = true, SteppedMapOptions options = SteppedMapOptions());

  // Both return true when the pass was stopped, and true without rendering when Declines().
  // Destination pixels outside the area are not written.
  bool RenderHorizontal(const PixWorld& source, const PixWorld& destination) const;
  bool RenderVertical(const PixWorld& source, const PixWorld& destination) const;
  // This (horizontal) pass and then `vertical` from source into destination without an
  // intermediate image of the caller's. Empty when this build or the pair cannot (the caller then runs the two
  // passes through an image of its own); otherwise true when stopped or declined.
  std::optional<bool> RenderPair(const SteppedConvolution& vertical, const PixWorld& source,
                                 const PixWorld& destination) const;

  // The same boxes, zones and divisors over the values of a map (the source map's extent
  // decides the borders) into the destination map, of the same size (else LException
  // kProcessMapSizeErr). An area one short of the map's height (width) is extended by that
  // row (column). bits is the precision the divisions keep; they are exact here, so it is
  // not read. True when the pass declined, a job stopped, or the host then says stop.
  bool RenderHorizontalProcessMap(ProcessMap* source, ProcessMap* destination, ProcessMap* chooser, int bits) const;
  bool RenderVerticalProcessMap(ProcessMap* source, ProcessMap* destination, ProcessMap* chooser, int bits) const;
  bool ChooserLimited() const { return mOptions.chooserOption > 1 && mOptions.chooserOption != 5; }

  bool Declines() const { return mPlain && StepCount() > kMaxPlainSteps; }
  int StepCount() const { return int(mBoxes.size()); }
  const std::vector<Box>& Boxes() const { return mBoxes; }
  // Entry i: the taps that fall on columns 0 and above when the kernel sits on column i, for
  // the columns the left border reaches, then the whole kernel's sum (zero sums count as 1).
  const std::vector<long>& BorderTable() const { return mBorderTable; }
  const std::vector<int>& Taps() const { return mTaps; }
  int Centre() const { return mCentre; }
  const ShortRect& Area() const { return mArea; }
  bool BetterAlpha() const { return mBetterAlpha; }
  // The sum of the taps inside a line of the given length around a position.
  long InsideSum(long position, long length) const;

 private:
  bool RenderPass(const PixWorld& source, const PixWorld& destination, bool vertical) const;
  bool RenderProcessMapPass(ProcessMap* source, ProcessMap* destination, ProcessMap* chooser, bool vertical) const;

  std::vector<int> mTaps;
  std::vector<long> mTapPrefix;  // sums of the first i taps
  std::vector<Box> mBoxes;
  std::vector<long> mBorderTable;
  int mCentre = 0;
  ShortRect mArea;
  bool mBetterAlpha;
  bool mPlain;
  SteppedMapOptions mOptions;
};

// A kernel of the same shape with at most `levels` distinct non-zero levels: every tap is
// scaled to 1 .. levels of the largest and rounded (a non-zero tap stays at least 1).
void QuantiseKernelLevels(const ConvolutionKernel& kernel, int levels, ConvolutionKernel& quantised);
