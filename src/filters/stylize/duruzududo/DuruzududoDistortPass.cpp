#include "filters/stylize/duruzududo/DuruzududoDistortPass.h"

#include "filters/stylize/duruzududo/DuruzududoParams.h"

namespace DuruzududoFilterNS {

namespace {

// The current shader takes the depth a quarter as steep; the older one quarters it itself.
constexpr float kCurrentDepthScale = 0.25f;

}  // namespace

litheightmap::Settings DuruzududoPassSettings(const DuruzududoParams& p) {
  litheightmap::Settings s;
  s.shader = p.mCompatibility ? litheightmap::Shader::kDuruzududoCompatibility : litheightmap::Shader::kCurrent;
  s.map = p.mHeightMap;
  s.chooser = p.mChooserMap;
  s.modifyHeight = p.mModifyHeight;
  s.modifyDisplacement = p.mModifyDisplacement;
  s.modifyLighting = p.mModifyLighting;
  s.light = &p.mLightParams;
  s.areaSample = p.mHighQuality;
  s.refraction = p.mRefraction;
  s.clip = true;
  s.cutOff = p.mCutOff;
  s.scaleX = p.mDownsampleX * p.mInvPixelAspect;
  s.scaleY = p.mDownsampleY * p.mFieldAspectY;
  s.heightScale = litheightmap::kHeightUnit;
  s.depthFromHeight = true;
  s.depth = p.mCompatibility ? 1.0f : kCurrentDepthScale;
  s.boostDepth = p.mBoostDepth;
  s.downsampleX = p.mDownsampleX;
  s.downsampleY = p.mDownsampleY;
  return s;
}

DuruzududoDistortPass::DuruzududoDistortPass(Host* host, const PixWorld& source, const PixWorld& destination,
                                             const DuruzududoParams& params, int32_t groups, BaseKeyFrame& keyFrame)
    : LitHeightMapPass(host, source, destination, DuruzududoPassSettings(params), groups, keyFrame) {}

}  // namespace DuruzududoFilterNS
