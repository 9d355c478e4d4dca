/*
 * Renders a light smear in stages: a working light image is taken from the source, the setup pass
 * extracts the light into dest, the derived filter blurs it, and the colours are finished before
 * the mix. Dest and the light image swap roles between stages, so their order is fixed.
 */
#include "filters/light/smear/LightSmearFilter.h"

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixelConvert.h"
#include "params/KeyFrame.h"
#include "pixelops/maputil/PixMapAlpha.h"
#include "pixelops/mix/ChannelProcessMap.h"

using namespace lightsmear;

PF_Err LightSmearFilter::HandleUserChangedSupervisorParameter() {
  // Index 0 is "Source", where the colour has no effect.
  return SuperviseControls([this] { EnableControl(kColorID, "Color", GetParameterPopup(kColorStyleID) != 0); });
}

PF_Err LightSmearFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (const std::optional<PF_Err> code = StartRender(source, dest)) return *code;
  const ChooserPlacement chooser = PlaceChooser(dest);
  PixWorld light;
  SizeWorkingImage(light, source);
  const bool lit = light.GetBaseAddress() != nullptr;
  if (lit) {
    // Before the effect the chooser's weights lower the alpha of what may shine.
    if (chooser.beforeEffect) {
      ChannelProcessMap::MaskPixMap(mPixelChooserMap.get(), source, light);
    } else {
      light.Duplicate(source);
    }
  }
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  LightSmearSetupParams smear(*this, dest);
  {
    LightSmearSetupRenderer renderer(GetHost(), keyFrame, light, dest, smear, GetFieldRenderingAspectY());
    renderer.Render();
  }
  // Dest now holds the extracted light; copying it back gives the blur an input separate from its
  // output.
  if (lit) dest.CopyTo(light);
  if (StopRequested()) return kStopped;
  // The radius is valid only because the setup renderer's constructor filled it in above.
  SmearLight(light, dest, keyFrame, float(smear.mRadius));
  if (StopRequested()) return kStopped;

  if (GetOption(kColorStyleID) == kColorize) {
    // "Color" in 0 .. 1, converted to the build's channels.
    const PixFloat colour = GetParamColor(kColorID);
    auto channel = [](float v) { return PixelConvert::Channel<Pix, PixFloat>(v); };
    dest.FillRGB(channel(colour.red), channel(colour.green), channel(colour.blue));
  } else {
    // The setup pass wrote premultiplied colours, so they are divided out here; the fill above
    // overwrites them and needs no division.
    UnPreMultiplyBlackOnJobs(dest);
  }
  // The rays go over the untouched layer at full strength after the mix.
  if (MixUnlessStopped(source, dest, chooser.afterEffect) && chooser.beforeEffect && lit)
    CompositeEffectOverSource(source, dest, light);
  return PF_Err(GetErrorStatus());
}
