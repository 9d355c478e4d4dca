/*
 * Shades the glue's height map into the destination, row by row. The constructor builds the light,
 * the source resampler and, under After Effects, the composition lights, then hands them to one
 * shader from which the per-group jobs are prepared. RenderLine picks the job of its group and
 * shades each pixel from the map and the source.
 */
#include "filters/stylize/gluegun/GlueGunDistortPass.h"

#include <algorithm>
#include <cstring>

#include "filters/stylize/gluegun/GlueGunParams.h"
#include "host/Host.h"
#include "lighting/AELights.h"
#include "lighting/BlobRIP.h"
#include "lighting/KRVLight.h"
#include "pixelops/floatmap/Float32Map.h"
#include "resample/area/AreaResample.h"
#include "shell/FilterShell.h"
#include "shell/camera/CompositionLights.h"
#include "shell/host/AEHost.h"

namespace GlueGunFilterNS {

namespace {

constexpr float kCutOutLevel = 0.25f;
constexpr float kHeightScale = 0.25f;
// Only this filter lights the glue with the composition's lights; the others that share the
// renderer keep the surface light alone.
constexpr const char* kHostLitFilter = "KRV Vuzo Zez";

// Null for any host other than After Effects, in which case the pass has no composition lights.
FilterShell* ShellOf(Host* host) {
  return host != nullptr && host->IsAEHost() ? static_cast<AEHost*>(host)->GetShell() : nullptr;
}

}  // namespace

// The parameters and the map are kept by reference, so both must outlive the pass.
GlueGunDistortPass::GlueGunDistortPass(Host* host, const PixWorld& source, const PixWorld& destination,
                                       const GlueGunParams& params, int32_t groups, Float32Map& map,
                                       BaseKeyFrame& keyFrame)
    : BaseGenericXYPass(&source, &destination, host), mParams(params), mMap(map) {
  // Scales from square full-resolution units to the pixels being rendered; the composition lights
  // take the inverse.
  const float sx = params.mInvPixelAspect * params.mDownsampleX;
  const float sy = params.mFieldAspectY * params.mDownsampleY;
  mLight = std::make_unique<KRVLight>(params.mLightParams);
  mResample = std::make_unique<AreaResample>(host, *mSource, true);
  if (FilterShell* shell = ShellOf(host)) {
    mHostLights = MakeCompositionLights(*shell, keyFrame, 1.0f / sx, 1.0f / sy);
    // The lights are emptied, not dropped, so HostLights() still returns an object. The list and
    // its count must change together.
    if (mHostLights != nullptr && std::strcmp(shell->GetFilterName(), kHostLitFilter) != 0) {
      mHostLights->mLights.clear();
      mHostLights->mCount = 0;
    }
  }
  mShader = std::make_unique<BlobRIP>(mSource, mDestination, mLight.get(), mResample.get(), params.mIsSetUp,
                                      params.mRefraction, true, kCutOutLevel, sx, sy, mHostLights.get());
  mJobs = std::make_unique<BlobRIPJobs>(*mLight, *mShader);
  // Group 0 is prepared even for a count of zero, since RenderLine falls back to it.
  for (int32_t g = 0; g < std::max(groups, 1); ++g) mJobs->Prepare(g);
}

GlueGunDistortPass::~GlueGunDistortPass() = default;

void GlueGunDistortPass::RenderLine(uint32_t line, int32_t group) {
  const int32_t y = int32_t(line);
  const int32_t width = std::min<int32_t>(int32_t(mDestination->GetWidth()), mMap.Columns());
  // A row missing from the map, the source or the destination is left untouched.
  if (y < 0 || y >= mMap.Rows() || y >= mDestination->GetHeight() || y >= mSource->GetHeight() || width <= 0) return;
  if (group < 0 || size_t(group) >= mJobs->Count()) group = 0;
  // The row's noise starts from its own seed, whichever job renders it.
  const BlobRIP& shader = mJobs->ForRow(group, y);
  const float* row = mMap.Row(y);
  // The first row and the first column serve as their own neighbour, which makes the height
  // difference there zero.
  const float* above = mMap.Row(y > 0 ? y - 1 : 0);
  const Pix* source = mSource->Line(y).pixels;
  Pix* out = mDestination->Line(y).pixels;
  const int32_t sourceWidth = int32_t(mSource->GetWidth());
  for (int32_t x = 0; x < width && x < sourceWidth; ++x) {
    const float* left = &row[x > 0 ? x - 1 : 0];
    // Measured from the cut-out level: a height of 0.25 gives 0, a height of 1 gives 0.75 * 0.25 =
    // 0.1875.
    const float zN = (row[x] - kCutOutLevel) * kHeightScale;
    if (mParams.mCompatibilityShading) {
      shader.BlobRIPRenderCompatibility(&row[x], left, &above[x], x, y, &source[x], &out[x], zN, 1.0f, 1.0f, 0.0f,
                                        1.0f, false, mParams.mDownsampleX, mParams.mDownsampleY, false);
    } else {
      shader.BlobRIPRender(&row[x], left, &above[x], x, y, &source[x], &out[x], zN, 1.0f, 1.0f, 0.0f, 1.0f, false);
    }
  }
}

}  // namespace GlueGunFilterNS
