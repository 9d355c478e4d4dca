#pragma once

#include <memory>

#include "image/PixWorld.h"
#include "pixelops/blur/ConvolutionEngines.h"
#include "pixelops/blur/ConvolutionKernel.h"
#include "host/HostDependent.h"

enum ConvolutionMode {
  kConvolveHorizontal = 0,
  kConvolveVertical = 1,
  kConvolveHorizontalThenVertical = 2,
  kConvolveVerticalThenHorizontal = 3,
  kConvolveTwoD = 4,
  kConvolveTwoDOther = 5,
};

// A source, a destination and two kernels (horizontal, vertical), with a render through the
// one-dimensional engine and one final combination with the source.
class ConvolutionLab : public HostDependent {
 public:
  ConvolutionLab(Host* host, const PixWorld& source, const PixWorld& destination, ConvolutionMode mode,
                 int applyMode, float amountA, float amountB);
  ~ConvolutionLab() override;

  virtual void Render();

  const ConvolutionKernel& FirstKernel() const { return mFirstKernel; }
  const ConvolutionKernel& SecondKernel() const { return mSecondKernel; }
  ConvolutionMode GetMode() const { return mMode; }

 protected:
  // Without pixels for a scratch world: the host's memory alert and a plain copy.
  void FallBackToCopy();

  ConvolutionKernel mFirstKernel;
  ConvolutionKernel mSecondKernel;
  ConvolutionMode mMode;
  PixWorld mSource;
  PixWorld mDestination;
  int mPasses = 1;
  int mApplyMode;
  float mAmountA, mAmountB;
  int mApplyPolicy = 2;  // combine once after all passes, from the source
  std::unique_ptr<ConvolutionEngine> mTwoDEngine;
};

// Gaussian kernels per direction (centre weight 100, weights below 1 dropped), run through
// the stepped engines when they are available.
class GaussianBlur : public ConvolutionLab {
 public:
  GaussianBlur(Host* host, const PixWorld& source, const PixWorld& destination, float sigmaH, float sigmaV,
               int quantisationStep, bool halveVertical, ShortRect area, bool useEngines);

  void Render() override;
  void MakeKernel(ConvolutionKernel& kernel, float sigma, float skew) const;
  void GetBoundingRectExpansion(int& x, int& y) const;
  bool UsesEngines() const { return mUseEngines; }

 private:
  float mThreshold = 1.0f;
  float mScale = 100.0f;
  bool mUseEngines;
  int mQuantisationStep;
  std::unique_ptr<ConvolutionEngine> mHorizontalEngine, mVerticalEngine;
};

// Sharpening: an inner Gaussian blur (a box of the taps of at least half the centre) combined
// with the source by the unsharp-mask apply step.
class UnSharpMask : public ConvolutionLab {
 public:
  UnSharpMask(Host* host, const PixWorld& source, const PixWorld& destination, float sigmaH, float sigmaV,
              bool halveVertical, ShortRect area, int amount, int threshold, int chooserOption,
              ChooserWeightSource* const* choosers, int chooserValue);

  void Render() override;
  void GetBoundingRectExpansion(int& x, int& y) const;

 private:
  std::unique_ptr<GaussianBlur> mBlur;
  int mAmount;
  float mThreshold;
  int mChooserOption;
  ChooserWeightSource* const* mChoosers;
  int mChooserValue;
  ShortRect mArea;
};
