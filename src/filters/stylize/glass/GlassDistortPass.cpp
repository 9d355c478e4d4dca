#include "filters/stylize/glass/GlassDistortPass.h"

#include <cmath>

#include "filters/stylize/glass/GlassParams.h"

namespace GlassFilterNS {

namespace {

// Keeps a zero height's depth finite.
constexpr float kDepthGuard = 0.00001f;

}  // namespace

litheightmap::Settings GlassPassSettings(const GlassParams& p) {
  litheightmap::Settings s = litheightmap::CommonSettings(p);
  s.shader = p.mCompatibility ? litheightmap::Shader::kCompatibility : litheightmap::Shader::kCurrent;
  s.clip = false;
  s.cutOff = 0.0f;
  // A negative height inverts the relief: the heights' sign, on the map's own scale.
  s.heightScale = (p.mHeight < 0.0f ? -1.0f : 1.0f) * litheightmap::kHeightUnit;
  s.depth = 1.0f / (std::fabs(p.mHeight) + kDepthGuard);
  s.heightNegated = p.mHeightNegated;
  return s;
}

GlassDistortPass::GlassDistortPass(Host* host, const PixWorld& source, const PixWorld& destination,
                                   const GlassParams& params, int32_t groups, BaseKeyFrame& keyFrame)
    : LitHeightMapPass(host, source, destination, GlassPassSettings(params), groups, keyFrame) {}

}  // namespace GlassFilterNS
