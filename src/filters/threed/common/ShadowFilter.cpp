/*
 * Takes a drop-shadow filter through the host's calls, leaving the drawing to the derived class.
 * The frame is set up first: the control values go to EnlargeFrame, which widens the output for
 * the shadow's offset and bloom and moves the origin. Render then copies the source into that
 * larger frame and passes the copy to RenderShadow. "Lock Bloom" ties the rest together: it
 * decides which bloom values count, which overlay is drawn and whether "Vertical Bloom" is
 * enabled.
 */
#include "filters/threed/common/ShadowFilter.h"

#include "filters/common/SharedParamIds.h"
#include "filters/threed/common/ShadowGeometry.h"
#include "filters/threed/common/ShadowImages.h"
#include "filters/threed/common/ShadowParams.h"
#include "params/BaseKeyFrame.h"
#include "params/ParamDescription.h"
#include "platform/streams/LException.h"
#include "shell/common/HostIdentification.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace shadow {

namespace {

ParamDescriptor Slider(float max, float sliderMax, float dephault) {
  return ParamDescriptor(0.0f, max, 0.0f, sliderMax, dephault, kParamTypeSlider, 0);
}

constexpr Vector2 kLayerCentre{0.5f, 0.5f};

}  // namespace

ShadowFilter::~ShadowFilter() = default;

PF_Err ShadowFilter::InitParamObjects() {
  const PF_Err err = ThreeDShellFilter::InitParamObjects();
  SuperviseParameterControl(int(kLockBloomID));
  return err;
}

void ShadowFilter::DescribeShadowControls(ParamDescription& map, float strength) const {
  // Where values cannot go past the slider's end, the strength and distance sliders reach further,
  // e.g. distance to 1000 instead of 100; the outer limit of 4000 is the same in both cases.
  const bool limited = ValuesLimitedToSliderRange();
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kColorID, ParamDescriptor(PixFloat::Black, kParamTypeColour, 0));
  map.Declare(kStrengthID, Slider(1000.0f, limited ? 200.0f : 100.0f, strength));
  map.Declare(kDirectionID, ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, 135.0f, kParamTypeAngle, 0));
  map.Declare(kDistanceID, Slider(4000.0f, limited ? 1000.0f : 100.0f, 5.0f));
  map.Declare(kHorizontalBloomID, Slider(1000.0f, 50.0f, 0.0f));
  map.Declare(kLockBloomID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kVerticalBloomID, Slider(1000.0f, 50.0f, 0.0f));
  map.Declare(kBlendWithOriginalID, Slider(100.0f, 100.0f, 100.0f));
  map.Declare(kUnusedSliderID, Slider(100.0f, 100.0f, 10.0f));
  map.Declare(kUnusedPopupID, ParamDescriptor(5u, kParamTypePopup, false));
}

bool ShadowFilter::HasFrameSetup() { return HostSupportsExpandSource(); }

PF_Err ShadowFilter::FrameSetup(FrameSetupData& frame) {
  // An error returns before the frame is touched, so its size and origin stay as they came in.
  if (const PF_Err err = DoInitKeyFrame(); err != 0) return err;
  FrameInputs in;
  in.lockBloom = GetOption(kLockBloomID) != 0;
  in.direction = GetFloatParam(kDirectionID);
  in.distance = GetFloatParam(kDistanceID);
  in.horizontalBloom = GetFloatParam(kHorizontalBloomID);
  in.verticalBloom = GetFloatParam(kVerticalBloomID);
  in.downsampleX = GetDownsampleX();
  in.downsampleY = GetDownsampleY();
  in.pixelAspect = GetPixelAspect();
  in.fieldAspectY = GetFieldRenderingAspectY();
  // For a 720 x 486 layer at full resolution with square pixels, no fields, no bloom, direction
  // 135 and distance 5, the offsets round to 4 right and 4 down. Each side grows by 5, giving 725
  // x 491 with the origin still at 0, 0.
  EnlargeFrame(frame, in);
  return 0;
}

void ShadowFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddRotationOverlay(int(kDirectionID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, -1);
  container.AddXYMasterOverlay(int(kStrengthID), kOverlayColorGreen, 15.0f, -1, kLayerCentre);
  container.AddXYMasterOverlay(int(kDistanceID), kOverlayColorBlue, -15.0f, -1, kLayerCentre);
  // While locked, EnlargeFrame uses the horizontal bloom for both axes, so one handle is enough.
  if (IsParameterChecked(kLockBloomID)) {
    container.AddXYMasterOverlay(int(kHorizontalBloomID), kOverlayColorYellow, 0.0f, -1, kLayerCentre);
  } else {
    // One oval whose radii follow the two bloom values, with no angle handle.
    container.AddXYMasterOverlay(-1, int(kHorizontalBloomID), int(kVerticalBloomID), kOverlayColorYellow, -1000.0f,
                                 0.0f, -1);
  }
}

PF_Err ShadowFilter::HandleUserChangedSupervisorParameter() {
  // The host's parameter utilities come through the shell, which releases them with the call.
  SuperviseControls([this] {
    EnableParameter(long(kVerticalBloomID), "Vertical Bloom", !IsParameterChecked(kLockBloomID), true);
  });
  return 0;
}

PF_Err ShadowFilter::Render(const PixWorld& source, const PixWorld& dest) {
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  try {
    PixWorld copy;
    // A stop leaves rows of the copy unwritten: the destination stays untouched.
    if (!CopyIntoOutputFrame(GetHost(), keyFrame, source, dest, ExtentOriginOffset(), copy)) return GetErrorStatus();
    // The copy has the output's dimensions, so the layer's own size is passed separately.
    RenderShadow(keyFrame, copy, dest, int(source.GetWidth()), int(source.GetHeight()));
    KeepForReuse(ShadowImage::kSourceCopy, copy);
  } catch (const LException& e) {
    // The shell answers a thrown memory code as out of memory.
    throw int(e.GetErrorCode());
  }
  // RenderShadow returns nothing; an error or stop during it is reported through the status.
  return GetErrorStatus();
}

}  // namespace shadow
