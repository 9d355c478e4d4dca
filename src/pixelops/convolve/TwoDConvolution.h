#pragma once

#include <vector>

#include "image/PixWorld.h"
#include "host/HostDependent.h"

// One tap of a two-dimensional kernel: the source pixel at (row + dy, column + dx) of the
// output pixel, weighted.
struct ConvolutionTap {
  int dy, dx, weight;
};

// The taps of a rows × columns weight matrix (row order), placed so that the matrix entry
// (originRow, originColumn) sits on the output pixel; zero weights are left out.
std::vector<ConvolutionTap> TapsOfMatrix(const std::vector<int>& weights, int rows, int columns, int originRow,
                                         int originColumn);

// A non-separable integer kernel applied line by line over an area, renormalised at the
// image's borders: a tap that falls outside the image drops out of the sum and of the
// divisor (a divisor that comes to 0 divides by 1).
//
// Kernels of non-negative taps take the alpha forms of the stepped passes (alpha quality 1:
// alpha-weighted colours; others: opaque). A kernel with a negative tap writes the signed
// result of the colours over the signed inside sum with full alpha (limited to 0 .. full in
// the integer builds, unlimited in float).
//
// In the area's lines the columns left and right of the area are copied from the source;
// lines outside the area are not written.
//
// The float build sums in double at the border; the pixels whose taps all lie inside share
// one divisor and, on processors with AVX2, sum in float (kernels whose weights cancel
// strongly keep double sums).
class TwoDConvolution : public HostDependent {
 public:
  // Lines between two questions whether the render was stopped.
  static constexpr int kCheckEvery = 8;

  TwoDConvolution(Host* host, std::vector<ConvolutionTap> taps, ShortRect area, int alphaQuality = 1);

  // True when the render was stopped.
  bool Render(const PixWorld& source, const PixWorld& destination) const;

  bool IsSigned() const { return mSigned; }
  const std::vector<ConvolutionTap>& Taps() const { return mTaps; }

 private:
  std::vector<ConvolutionTap> mTaps;  // sorted by row offset
  ShortRect mArea;
  bool mSigned = false;
  bool mBetterAlpha;
};
