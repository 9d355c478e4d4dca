/*
 * Caches what a line filter needs from the host, the key frame and both images, so that the
 * rendering hooks can work from plain members. The constructor reads geometry and settings first,
 * then creates the resampler and lights, each through a service table whose entries may be null.
 * The row and point helpers use the cached sizes, and the destructor gives back what was created.
 * The rendering hooks do nothing here; derived renderers override those their passes use.
 */
#include "image/render/BaseKRVRenderer.h"

#include "image/render/RenderServices.h"
#include "host/Host.h"

namespace {
void DeleteResampler(AreaResample* resampler) {
  auto& services = GetRenderResamplingServices();
  if (resampler != nullptr && services.deleteAreaResample != nullptr) services.deleteAreaResample(resampler);
}

// Scales each byte by about 1/255, so 255 becomes about 1.0 and 51 about 0.2.
PixFloat ColourOf(BaseKeyFrame& keyFrame, uint32_t id) {
  const Pix32 c = keyFrame.GetParamValue(id).Colour();
  constexpr float kByte = 0.003921569f;
  return PixFloat{{float(c.alpha) * kByte, float(c.red) * kByte, float(c.green) * kByte, float(c.blue) * kByte}};
}

// The mix goes in as a fraction (50 becomes 0.5), while the ambient value is handed on unscaled.
LightApply* LightOf(BaseKeyFrame& keyFrame, uint32_t colourId, uint32_t modeId, uint32_t mixId) {
  PixFloat colour = ColourOf(keyFrame, colourId);
  return BaseKRVRenderer::MakeLightApply(colour, static_cast<PixelApplyMode>(keyFrame.GetParamValue(modeId).Int()),
                                         keyFrame.GetParamValue(kParamLightAmbient).Float(),
                                         keyFrame.GetParamValue(mixId).Float() * 0.01f);
}

void DeleteLight(LightApply* light) {
  const RenderLightServices& lights = GetRenderLightServices();
  if (light != nullptr && lights.deleteLightApply != nullptr) lights.deleteLightApply(light);
}

AreaResample* MakeResampler(const PixWorld* image) {
  auto& services = GetRenderResamplingServices();
  if (image == nullptr || services.createAreaResample == nullptr) return nullptr;
  return services.createAreaResample(*image, true);
}
}  // namespace

BaseKRVRenderer::BaseKRVRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* source,
                                 const PixWorld* destination, bool linesFromSource)
    : BaseRenderer(host, keyFrame),
      BaseGenericXYParams(host, source),
      mSource(source),
      mDestination(destination),
      mLinesFromSource(linesFromSource) {
  if (source != nullptr && source->GetBaseAddress() != nullptr) {
    mSrcWidth = static_cast<int32_t>(source->GetWidth());
    mSrcHeight = static_cast<int32_t>(source->GetHeight());
    const int32_t rowBytes = static_cast<int32_t>(source->GetRowBytes());
    auto* base = static_cast<uint8_t*>(source->GetBaseAddress());
    // With 100 rows of 400 bytes the top row starts 39600 bytes in and the step is -400, so adding
    // the step always walks down the picture.
    if (source->IsBottomUp() && mSrcHeight > 0) {
      mSrcFirstRow = base + static_cast<intptr_t>(mSrcHeight - 1) * rowBytes;
      mSrcRowStep = -rowBytes;
    } else {
      mSrcFirstRow = base;
      mSrcRowStep = rowBytes;
    }
  }
  mSrcHeightMinus1 = mSrcHeight - 1;
  if (destination != nullptr && destination->GetBaseAddress() != nullptr) {
    mDstWidth = static_cast<int32_t>(destination->GetWidth());
    mDstHeight = static_cast<int32_t>(destination->GetHeight());
  }
  mDstWidthMinus1 = mDstWidth - 1;
  mDstWidthBytes = mDstWidth * static_cast<int32_t>(sizeof(Pix));

  if (host != nullptr) {
    mFieldRendering = host->GetFieldRendering();
    mHighQuality = host->GetQuality() == 2;
    mPixelAspect = host->GetPixelAspect();
    mHostDownsampleX = host->GetDownsampleX();
    mHostDownsampleY = host->GetDownsampleY();
    const float aspectX = host->GetAspectX();
    mDstWidthOverAspectX = aspectX != 0.0f ? static_cast<float>(mDstWidth) / aspectX : 0.0f;
  }
  mInverseAspect = 1.0f / mPixelAspect;

  // The point parameters are fractions of the source size; the cast drops the remainder, so 0.5 of
  // 481 rows gives 240.
  mPointV = static_cast<int16_t>(static_cast<float>(mSrcHeight) * keyFrame.GetParamValue(kParamPointY).Float());
  mPointH = static_cast<int16_t>(static_cast<float>(mSrcWidth) * keyFrame.GetParamValue(kParamPointX).Float());

  mResampler = MakeResampler(source);
  mMix = keyFrame.GetParamValue(kParamMixPercent).Float() / 100.0f;

  mSrcHeightF = static_cast<float>(mSrcHeight);
  mSrcWidthF = static_cast<float>(mSrcWidth);
  mSrcHeightMinus1F = mSrcHeightF - 1.0f;
  mSrcHeightTwiceMinus1F = 2.0f * mSrcHeightMinus1F;
  mSrcWidthMinus1F = mSrcWidthF - 1.0f;
  mSrcWidthTwiceMinus1F = 2.0f * mSrcWidthMinus1F;
  mHalfDstWidth = mCentreX = static_cast<float>(mDstWidth) * 0.5f;
  mHalfDstHeight = mCentreY = static_cast<float>(mDstHeight) * 0.5f;
  // An empty destination gets 0 rather than an infinite reciprocal.
  mInverseDstWidth = mDstWidth != 0 ? 1.0f / static_cast<float>(mDstWidth) : 0.0f;
  mInverseDstHeight = mDstHeight != 0 ? 1.0f / static_cast<float>(mDstHeight) : 0.0f;

  const RenderLightServices& lights = GetRenderLightServices();
  // The inverse scales are ready here because the BaseGenericXYParams base is constructed before
  // this body runs.
  if (lights.createCompositionLights != nullptr)
    mCompositionLights = lights.createCompositionLights(host, keyFrame, mInverseScaleX, mInverseScaleY);

  if (keyFrame.GetParamValue(kParamLightApplyOn).Int() != 0) {
    mFrontLight = LightOf(keyFrame, kParamFrontLightColour, kParamFrontLightMode, kParamFrontLightMix);
    try {
      mBackLight = LightOf(keyFrame, kParamBackLightColour, kParamBackLightMode, kParamBackLightMix);
    } catch (...) {
      // A constructor that throws never reaches its own destructor, so the front light has to be
      // deleted here before the exception goes on.
      DeleteLight(mFrontLight);
      throw;
    }
  }
}

BaseKRVRenderer::~BaseKRVRenderer() {
  // The delete helpers accept null, so lights that were never made and an absent alternate
  // resampler need no test here.
  DeleteLight(mBackLight);
  DeleteLight(mFrontLight);
  const RenderLightServices& lights = GetRenderLightServices();
  if (mCompositionLights != nullptr && lights.deleteCompositionLights != nullptr)
    lights.deleteCompositionLights(mCompositionLights);
  DeleteResampler(mAlternateResampler);
  DeleteResampler(mResampler);
}

LightApply* BaseKRVRenderer::MakeLightApply(PixFloat& colour, PixelApplyMode mode, float ambientPercent, float mix) {
  const RenderLightServices& lights = GetRenderLightServices();
  if (lights.createLightApply == nullptr) return nullptr;
  return lights.createLightApply(colour, mode, ambientPercent, mix);
}

void BaseKRVRenderer::RenderLine(uint32_t) {}
void BaseKRVRenderer::RenderLine(uint32_t, uint32_t) {}
void BaseKRVRenderer::RenderLine(uint32_t, int32_t, int32_t, KRVRenderLineSequence*) {}
void BaseKRVRenderer::RenderColumn(uint32_t, uint32_t, KRVRenderLineSequence*) {}
void BaseKRVRenderer::RenderStrip(ShortRect&, uint32_t, KRVRenderLineSequence*) {}
void BaseKRVRenderer::RenderLineChunk(uint32_t, int32_t, int32_t, uint32_t, KRVRenderLineSequence*) {}
void BaseKRVRenderer::RenderColumnChunk(uint32_t, int32_t, int32_t, uint32_t, KRVRenderLineSequence*) {}
// False leaves both outputs untouched and means that the group walks its own lines.
bool BaseKRVRenderer::GetSourceLoopRange(int32_t, int32_t, int32_t*, int32_t*) { return false; }
void BaseKRVRenderer::InitTaskData(int32_t) {}

// Counts rows in memory order, so row 0 of a bottom-up image is its bottom row, unlike
// mSrcFirstRow. The row is not range checked; the callers bring it into range first.
uint8_t* BaseKRVRenderer::SourceRow(int32_t row) const {
  if (mSource == nullptr || mSource->GetBaseAddress() == nullptr) return nullptr;
  return static_cast<uint8_t*>(mSource->GetBaseAddress()) + static_cast<intptr_t>(row) * mSource->GetRowBytes();
}

// Mirrors without repeating the edge row: with 10 rows, -3 reads row 3 and 12 reads 18 - 12 = 6.
// The far edge reflects only once, so 25 gives -7 and falls back to row 0.
void* BaseKRVRenderer::GetRelectedSrcLine(int32_t row) const {
  int32_t r = row < 0 ? -row : row;
  if (r >= mSrcHeight) r = 2 * (mSrcHeight - 1) - r;
  if (r < 0 || r >= mSrcHeight) r = 0;
  return SourceRow(r);
}

void* BaseKRVRenderer::GetRepeatedSrcLine(int32_t row) const {
  int32_t r = row;
  if (r >= mSrcHeight) r = mSrcHeight - 1;
  // Testing the lower bound last turns the -1 of an empty source into 0.
  if (r < 0) r = 0;
  return SourceRow(r);
}

void BaseKRVRenderer::ParamToPixelPoint(uint32_t id, float* x, float* y, bool centred) {
  *x = mKeyFrame.GetParamValue(id).Float() * static_cast<float>(mDstWidth);
  *y = mKeyFrame.GetParamValue(id + 1).Float() * static_cast<float>(mDstHeight);
  // In a 200 by 100 destination, (0.75, 0.5) is (150, 50), or (50, 0) when centred.
  if (centred) {
    *x -= mHalfDstWidth;
    *y -= mHalfDstHeight;
  }
}

// The image is kept by pointer and is not deleted by the renderer; passing null leaves no
// alternate resampler.
void BaseKRVRenderer::CreateAlternateResampler(const PixWorld* image) {
  DeleteResampler(mAlternateResampler);
  mAlternateResampler = MakeResampler(image);
  mAlternateImage = image;
}
