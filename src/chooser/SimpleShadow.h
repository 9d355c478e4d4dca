#pragma once

#include <cstdint>
#include <memory>

#include "pixelops/processmap/ProcessMap.h"
#include "image/PixWorld.h"
#include "platform/math/Geometry.h"
#include "pixelops/alpha/AlphaProcess.h"  // BlurQuality
#include "resample/tasks/ByteInterpMatrix.h"
#include "host/HostDependent.h"

class ProcessMapCompositor;

// A coloured shadow cast by an image's alpha: the alpha moved by a sub-pixel offset, scaled
// by an opacity and softened.
//
// Plain mode (Render) paints the destination in the colour and writes the moved alpha as its
// alpha. Explicit mode (the process-map path) writes the moved alpha as a matte, blurs it and
// composites the source over the coloured shadow. Offsets are (vertical, horizontal) in a
// Vector2 (members x, y) and (horizontal, vertical) in a LongPoint.
//
// One of Render, RenderToProcessMap or RenderWithProcessMap is called once per object.
class SimpleShadow : public HostDependent {
 public:
  // Softness multiplies this to give the matte blur's radius in pixels.
  static constexpr float kSoftnessRadius = 80.0f;
  static constexpr float kOnceWidening = 1.35f;
  static constexpr float kTwiceWidening = 0.95f;

  SimpleShadow(Host* host, const PixWorld& source, const PixWorld& destination, PixFloat colour, Vector2 offset,
               LongPoint wholeOffset, float opacityPercent, float softness, bool explicitOffset,
               const LongPoint* origin, BlurQuality quality, float gamma);
  ~SimpleShadow() override;

  void Render();
  void RenderInterpolatedShadowLine(int row);
  void RenderShadowLineToProcessMap(int row, ProcessMapCompositor* matte);
  void RenderShadowLineMapToMap(int row, ProcessMap* out, ProcessMap* in);
  // Fills the compositor's matte (from in when given, else from the source's alpha) and
  // blurs it. The compositor must cover the destination and in must have the source's size
  // (else LException kProcessMapSizeErr).
  void RenderToProcessMap(const PixWorld& source, ProcessMapCompositor* compositor, ProcessMap* in);
  // The matte made on a compositor of the destination's size, then the source (scaled by
  // sourceOpacity: a fraction in the float build, 256 = full in the integer builds) laid
  // over the coloured shadow into the destination.
  void RenderWithProcessMap(const PixWorld& source, float sourceOpacity);

  Vector2 Offset() const { return mOffset; }
  LongPoint ReadOffset() const { return mWholeOffset; }
  int FirstRow() const { return mFirstRow; }
  int EndRow() const { return mEndRow; }
  int FirstColumn() const { return mFirstColumn; }
  int EndColumn() const { return mEndColumn; }
  bool Interpolates() const { return mInterpolate; }
  const ByteInterpMatrix& Weights() const { return mWeights; }
  int32_t SoftnessFixed() const { return mSoftnessFixed; }

 private:
  // Fills rows first .. end - 1 of a matte from the source alpha, or from in.
  void FillMatteRows(int first, int end, ProcessMap* out, ProcessMap* in);
  void RenderPlainRows(int first, int end);
  void RenderShadowRow(int row);
  void BlurMatte(ProcessMapCompositor* compositor);
  bool Aborted() const;
  Pix ShadowColour() const;

  Vector2 mOffset;
  LongPoint mWholeOffset;
  PixFloat mColour;
  const PixWorld* mSource;
  const PixWorld* mDestination;
  ByteInterpMatrix mWeights;
#if defined(KRV_BUILD_FLOAT)
  float mOpacity;
#else
  int32_t mOpacity;  // 0 .. 256
#endif
  int16_t mShiftVertical = 0;
  int16_t mShiftHorizontal = 0;
  int32_t mSoftnessFixed;
  float mSoftness;
  bool mInterpolate = false;
  std::unique_ptr<ProcessMapCompositor> mCompositor;
  int32_t mFirstRow = 0, mEndRow = 0, mFirstColumn = 0, mEndColumn = 0;
  bool mExplicit;
  LongPoint mOrigin;
  BlurQuality mQuality;
  float mGamma;
  const PixWorld* mRowSource = nullptr;  // the image the matte rows read
};
