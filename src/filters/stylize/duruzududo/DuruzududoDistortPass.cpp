/*
 * Translates the blob record into settings for the shared lit pass and builds that pass with them;
 * the shading itself is inherited.
 */
#include "filters/stylize/duruzududo/DuruzududoDistortPass.h"

#include "filters/stylize/duruzududo/DuruzududoParams.h"

namespace DuruzududoFilterNS {

namespace {

// The current shader takes the depth a quarter as steep; the older one quarters it itself.
constexpr float kCurrentDepthScale = 0.25f;

}  // namespace

// The settings are taken once, as the pass is constructed, so the renderer's converted cut-off and
// the boost switch must be in the record by then.
litheightmap::Settings DuruzududoPassSettings(const DuruzududoParams& p) {
  litheightmap::Settings s = litheightmap::CommonSettings(p);
  s.shader = p.mCompatibility ? litheightmap::Shader::kDuruzududoCompatibility : litheightmap::Shader::kCurrent;
  s.clip = true;
  s.cutOff = p.mCutOff;
  s.heightScale = litheightmap::kHeightUnit;
  s.depthFromHeight = true;
  s.depth = p.mCompatibility ? 1.0f : kCurrentDepthScale;
  s.boostDepth = p.mBoostDepth;
  return s;
}

DuruzududoDistortPass::DuruzududoDistortPass(Host* host, const PixWorld& source, const PixWorld& destination,
                                             const DuruzududoParams& params, int32_t groups, BaseKeyFrame& keyFrame)
    : LitHeightMapPass(host, source, destination, DuruzududoPassSettings(params), groups, keyFrame) {}

}  // namespace DuruzududoFilterNS
