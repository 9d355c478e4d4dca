#include "filters/stylize/glass/GlassDistortPass.h"

#include <cmath>

#include "filters/stylize/glass/GlassParams.h"

namespace GlassFilterNS {

namespace {

// Keeps a zero height's depth finite.
constexpr float kDepthGuard = 0.00001f;

}  // namespace

litheightmap::Settings GlassPassSettings(const GlassParams& p) {
  litheightmap::Settings s;
  s.shader = p.mCompatibility ? litheightmap::Shader::kCompatibility : litheightmap::Shader::kCurrent;
  s.map = p.mHeightMap;
  s.chooser = p.mChooserMap;
  s.modifyHeight = p.mModifyHeight;
  s.modifyDisplacement = p.mModifyDisplacement;
  s.modifyLighting = p.mModifyLighting;
  s.light = &p.mLightParams;
  s.areaSample = p.mHighQuality;
  s.refraction = p.mRefraction;
  s.clip = false;
  s.cutOff = 0.0f;
  s.scaleX = p.mDownsampleX * p.mInvPixelAspect;
  s.scaleY = p.mDownsampleY * p.mFieldAspectY;
  // A negative height inverts the relief: the heights' sign, on the map's own scale.
  s.heightScale = (p.mHeight < 0.0f ? -1.0f : 1.0f) * litheightmap::kHeightUnit;
  s.depth = 1.0f / (std::fabs(p.mHeight) + kDepthGuard);
  s.heightNegated = p.mHeightNegated;
  s.downsampleX = p.mDownsampleX;
  s.downsampleY = p.mDownsampleY;
  return s;
}

GlassDistortPass::GlassDistortPass(Host* host, const PixWorld& source, const PixWorld& destination,
                                   const GlassParams& params, int32_t groups, BaseKeyFrame& keyFrame)
    : LitHeightMapPass(host, source, destination, GlassPassSettings(params), groups, keyFrame) {}

}  // namespace GlassFilterNS
