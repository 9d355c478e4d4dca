/*
 * Gives a filter an optional drop shadow by redirecting its drawing. InitForDropShadow must run
 * first: it reads the checkbox and picks the image the filter draws into. After the filter has
 * drawn, RenderDropShadow translates the filter's shadow parameters into the renderer's
 * identifiers and passes the intermediate image to the installed renderer. That renderer is shared
 * by all helpers through one global pointer.
 */
#include "pixelops/shadow/DropShadowHelper.h"

#include <algorithm>

#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "platform/streams/LException.h"
#include "platform/streams/StreamErrors.h"
#include "params/geometry/Matrix4.h"

namespace {

// Not owned: replacing or clearing it deletes nothing, so whoever installs a renderer must
// uninstall it before destroying it.
DropShadowRendering* gRendering = nullptr;

constexpr uint8_t kTypeGroupStart = 23, kTypeGroupEnd = 24;

ParamDescriptor BuildBlack() {
#if defined(KRV_BUILD_FLOAT)
  // Alpha comes first in the pixel, so this is opaque black.
  return ParamDescriptor(PixFloat{1.0f, 0.0f, 0.0f, 0.0f}, kParamTypeColour, 0);
#else
  return ParamDescriptor(Pix32{255, 0, 0, 0}, kParamTypeColour, 0);
#endif
}

}  // namespace

void SetDropShadowRendering(DropShadowRendering* rendering) { gRendering = rendering; }
DropShadowRendering* GetDropShadowRendering() { return gRendering; }

DropShadowHelper::DropShadowHelper(DropShadowFilter* filter) : mFilter(filter) {}

DropShadowHelper::~DropShadowHelper() = default;

void DropShadowHelper::InitParameterMap(ParamDescription& map, unsigned) {
  // A null filter is accepted here and counts as not limited.
  const bool limited = mFilter && mFilter->ValuesLimitedToSliderRange();
  map.Declare(kShadowOn, ParamDescriptor(0u, kParamTypeCheckbox, false));
  map.Declare(kGroupStart, ParamDescriptor(0u, kTypeGroupStart, false));
  map.Declare(kColour, BuildBlack());
  map.Declare(kStrength, ParamDescriptor(0, 100, 0, 100, 60, kParamTypeSlider, 0));
  map.Declare(kDirection, ParamDescriptor(-35999, 35999, -360, 360, 135, kParamTypeAngle, 0));
  // Distances up to 4000 are valid, but the slider normally ends at 300. It is extended to 1000
  // when values cannot go beyond the slider.
  map.Declare(kDistance, ParamDescriptor(0, 4000, 0, limited ? 1000 : 300, 20, kParamTypeSlider, 0));
  map.Declare(kSoftness, ParamDescriptor(0, 1000, 0, 50, 5, kParamTypeSlider, 0));
  map.Declare(kGroupEnd, ParamDescriptor(0u, kTypeGroupEnd, false));
}

void DropShadowHelper::EnableDropShadowControls(bool enable) {
  if (!mFilter) return;
  const struct {
    uint32_t id;
    const char* name;
  } controls[] = {{kGroupStart, "Drop Shadow"}, {kColour, "Color"},       {kStrength, "Strength"},
                  {kDirection, "Direction"},    {kDistance, "Distance"}, {kSoftness, "Softness"},
                  {kGroupEnd, ""}};
  for (const auto& c : controls) mFilter->EnableParameter(long(c.id), c.name, enable, true);
}

void DropShadowHelper::InitForDropShadow(const PixWorld& destination) {
  // Without a filter the shadow counts as off, so a true mShadowOn also guarantees
  // RenderDropShadow a filter to use.
  mShadowOn = mFilter && mFilter->GetOption(kShadowOn).Int() != 0;
  if (!mShadowOn) {
    mRenderTarget = &destination;
    return;
  }
  // Held locally until it is ready: if the allocation check throws, the image is freed and
  // mIntermediate, mDestination and mRenderTarget keep their earlier values.
  auto image = std::make_unique<PixWorld>(destination.Box());
  if (!image->GetBaseAddress()) throw LException(kMemFullErr);
  if (mFilter->NeedsTransparentDestImage()) image->Fill(image->Box(), Pix{});
  mIntermediate = std::move(image);
  // Only the address is kept, so the destination must stay alive until RenderDropShadow has run.
  mDestination = &destination;
  mRenderTarget = mIntermediate.get();
}

void DropShadowHelper::RenderDropShadow() {
  if (!mShadowOn || !mIntermediate || !mDestination) return;
  Host* host = mFilter->GetHost();
  Matrix4 matrix(host);
  KeyFrame keyFrame(host);
  using R = RendererParams;
  // Scale and centre are fixed; the other values come from the filter's current settings.
  for (uint32_t id : {R::kScaleX, R::kScaleY, R::kScaleZ}) keyFrame.SetParamValue(id, ParameterValue::FromFloat(100));
  keyFrame.SetParamValue(R::kCentreX, ParameterValue::FromFloat(0.5f));
  keyFrame.SetParamValue(R::kCentreY, ParameterValue::FromFloat(0.5f));
  keyFrame.SetParamValue(R::kSoftness, mFilter->GetCurrentValue(kSoftness));
  keyFrame.SetParamValue(R::kColour, mFilter->GetCurrentValue(kColour));
  keyFrame.SetParamValue(R::kDistance, mFilter->GetCurrentValue(kDistance));
  // The renderer's angle is 90 degrees less than the filter's: the default 135 is passed as 45.
  keyFrame.SetParamValue(R::kDirection, ParameterValue::FromFloat(mFilter->GetCurrentValue(kDirection).Float() - 90.0f));
  keyFrame.SetParamValue(R::kStrength, mFilter->GetCurrentValue(kStrength));

  DropShadowRenderRequest request;
  request.host = host;
  // The key frame and matrix are locals, so these pointers are valid only during the Render call.
  request.keyFrame = &keyFrame;
  request.matrix = &matrix;
  request.destination = mDestination;
#if defined(KRV_BUILD_FLOAT)
  request.amount = 1.0f;
#else
  request.amount = 256.0f;
#endif
  request.source = mIntermediate.get();
  if (DropShadowRendering* rendering = GetDropShadowRendering()) {
    rendering->Render(request);
  } else {
    // Without the mattes' renderer the effect still reaches the output, unshadowed.
    mIntermediate->CopyTo(*mDestination);
  }
}
