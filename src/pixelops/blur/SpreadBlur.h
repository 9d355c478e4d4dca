#pragma once

#include "pixelops/blur/ConvolutionLab.h"

class PixelChooser;
class ProcessMap;

// The parameter block of the first SpreadBlur constructor, in its stored order.
struct SpreadBlurDataBlock {
  float horizontalRadius = 0.0f;
  float verticalRadius = 0.0f;
  ShortRect area;
  float unusedA = 0.0f, unusedB = 0.0f;
  float skew = 0.0f;
  float shape = 0.0f;
  int weightedSumMode = 0;
  int pixelChooserOption = 0;
  int quality = 5;  // 0 .. 5
  float mixThreshold = 0.0f;
  float engineAmount = 0.0f;
  int engineCount = 0;
};

// Blurs of one-channel process maps with staircase kernels: fewer levels (a lower quality)
// let the stepped engine run them with fewer running sums.
class SpreadBlur : public ConvolutionLab {
 public:
  static constexpr int kQualityDivisors[6] = {50, 28, 14, 8, 4, 1};

  SpreadBlur(Host* host, const PixWorld& source, const PixWorld& destination, SpreadBlurDataBlock& block,
             ProcessMap* first, ProcessMap* second, PixelChooser* chooser, ProcessMap* limit, int alphaQuality);
  SpreadBlur(Host* host, const PixWorld& source, const PixWorld& destination, float radiusH, float radiusV,
             ShortRect area, int quality, float mixThreshold, int weightedSumMode, int pixelChooserOption,
             ProcessMap* first, ProcessMap* second, PixelChooser* chooser, int alphaQuality);

  void MakeKernel(ConvolutionKernel& kernel, float radius, float skew) const;
  // Blurs in into out; true when interrupted.
  bool RenderProcessMap(ProcessMap* in, ProcessMap* out, int progressStep);
  // Blurs the map in place, or mixed back by the mix threshold; true when interrupted.
  bool RenderProcessMap(ProcessMap* map, int progressStep);

  float Scale() const { return mScale; }
  int QualityDivisor() const { return mQualityDivisor; }
  bool VerticalPassOff() const { return mVerticalPassOff; }

 private:
  void Setup(float radiusH, float radiusV, float skew, const ShortRect& area, long width, long height, int alphaQuality,
             float engineAmount, int engineCount);

  float mScale = 100.0f;
  float mThreshold = 1.0f;
  int mQualityDivisor = 1;
  float mShape = 0.0f;
  float mMixThreshold = 0.0f;
  int mPixelChooserOption = 0;
  bool mVerticalPassOff = false;
  ProcessMap* mFirstMap;
  ProcessMap* mSecondMap;
  PixelChooser* mChooser;
  int mWeightedSumMode = 0;
  std::unique_ptr<ConvolutionEngine> mHorizontalEngine, mVerticalEngine;
  float mScaleConstant = 255.0f;
  KernelLimits mLimits;
};
