// Base of line-oriented filter renderers: the geometry of the source and destination, the
// host's render settings, the source resampler and the mix, cached on the host thread before
// jobs run, and the hooks the render processes call on worker tasks.
#pragma once

#include <cstdint>

#include "image/ImageGeometry.h"
#include "image/PixWorld.h"
#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"

class AELights;
class AreaResample;
class KRVRenderLineSequence;
class LightApply;
enum PixelApplyMode : int;

inline constexpr uint32_t kParamPointX = 0x235;
inline constexpr uint32_t kParamPointY = 0x236;
inline constexpr uint32_t kParamMixPercent = 0x7A0008;
inline constexpr uint32_t kParamNoMultiprocessing = 0x7A0020;
// The front and back lights over a render: the switch, their colours and modes, the shared
// ambient and their mixes (percentages).
inline constexpr uint32_t kParamLightApplyOn = 0x7A0021;
inline constexpr uint32_t kParamFrontLightColour = 0x7A0028;
inline constexpr uint32_t kParamBackLightColour = 0x7A0029;
inline constexpr uint32_t kParamFrontLightMode = 0x7A002A;
inline constexpr uint32_t kParamBackLightMode = 0x7A002B;
inline constexpr uint32_t kParamLightAmbient = 0x7A002D;
inline constexpr uint32_t kParamFrontLightMix = 0x7A002E;
inline constexpr uint32_t kParamBackLightMix = 0x7A002F;

class BaseKRVRenderer : public BaseRenderer, public BaseGenericXYParams {
 public:
  // Source and destination may be null or without storage (their geometry is then 0).
  BaseKRVRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* source,
                  const PixWorld* destination, bool linesFromSource);
  ~BaseKRVRenderer() override;

  virtual void RenderLine(uint32_t line);
  virtual void RenderLine(uint32_t line, uint32_t pass);
  virtual void RenderLine(uint32_t line, int32_t groupFirst, int32_t groupLast, KRVRenderLineSequence* job);
  virtual void RenderColumn(uint32_t column, uint32_t pass, KRVRenderLineSequence* job);
  virtual void RenderStrip(ShortRect& strip, uint32_t pass, KRVRenderLineSequence* job);
  virtual void RenderLineChunk(uint32_t line, int32_t first, int32_t last, uint32_t pass,
                               KRVRenderLineSequence* job);
  virtual void RenderColumnChunk(uint32_t column, int32_t groupFirst, int32_t groupLast, uint32_t pass,
                                 KRVRenderLineSequence* job);
  // The source lines a group reads, when it walks those instead of its own lines.
  virtual bool GetSourceLoopRange(int32_t groupFirst, int32_t groupLast, int32_t* first, int32_t* last);
  // Per-group scratch, prepared on the host thread before any job starts.
  virtual void InitTaskData(int32_t group);

  // Source row r reflected into the source (memory row order); null without a source.
  void* GetRelectedSrcLine(int32_t row) const;
  // Source row r clamped to the first and last rows; null without a source.
  void* GetRepeatedSrcLine(int32_t row) const;
  // The point parameter `id` (x) and `id + 1` (y) in destination pixels.
  void ParamToPixelPoint(uint32_t id, float* x, float* y, bool centred);
  // A second resampler over another image (through the resampling services).
  void CreateAlternateResampler(const PixWorld* image);

  bool GetLinesFromSource() const { return mLinesFromSource; }

  // A new light of the mode's class with the colour, mix / 256 and ambient x 0.01, through
  // the lighting code's service; null for modes outside 0..21 or without the service.
  static LightApply* MakeLightApply(PixFloat& colour, PixelApplyMode mode, float ambientPercent, float mix);

  // Point from parameters 0x236 (vertical) and 0x235 (horizontal) times the source size.
  int16_t mPointV = 0;
  int16_t mPointH = 0;
  const PixWorld* mSource;
  const PixWorld* mDestination;
  int32_t mSrcWidth = 0;
  int32_t mSrcHeight = 0;
  uint8_t* mSrcFirstRow = nullptr;  // the top row; the last row in memory when bottom-up
  int32_t mSrcRowStep = 0;          // negative when bottom-up
  int32_t mSrcHeightMinus1 = 0;
  int32_t mDstHeight = 0;
  int32_t mDstWidth = 0;
  int32_t mDstWidthMinus1 = 0;
  int32_t mDstWidthBytes = 0;  // width times the pixel size
  float mSrcHeightF = 0, mSrcWidthF = 0;
  float mSrcHeightMinus1F = 0, mSrcHeightTwiceMinus1F = 0;
  float mSrcWidthMinus1F = 0, mSrcWidthTwiceMinus1F = 0;
  float mHalfDstWidth = 0, mHalfDstHeight = 0;
  float mCentreX = 0, mCentreY = 0;
  float mInverseDstWidth = 0, mInverseDstHeight = 0;

  bool mFieldRendering = false;
  bool mHighQuality = false;
  float mPixelAspect = 1.0f;
  float mInverseAspect = 1.0f;
  float mHostDownsampleX = 1.0f;
  float mHostDownsampleY = 1.0f;
  float mDstWidthOverAspectX = 0.0f;

  AreaResample* mResampler = nullptr;
  AreaResample* mAlternateResampler = nullptr;
  const PixWorld* mAlternateImage = nullptr;
  float mMix = 0.0f;
  // Lights over the render, made when parameter 0x7A0021 is on and owned by the renderer.
  LightApply* mFrontLight = nullptr;
  LightApply* mBackLight = nullptr;
  // The host's composition lights, when the filter announces them and "Use Host Lights" is on.
  AELights* mCompositionLights = nullptr;

 protected:
  bool mLinesFromSource;

 private:
  uint8_t* SourceRow(int32_t row) const;
};
