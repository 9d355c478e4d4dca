/*
 * Shades the destination row by row from the ripple height map, taking slopes from a pixel and its
 * right and lower neighbours. The constructor builds the light, resampler, optional host lights
 * and shader, then prepares one job and one scratch row per group. RenderLine picks its group's
 * job and uses a whole-row call when there is no chooser map, or a call per pixel when weights may
 * vary.
 */
#include "filters/particle/drizzle/DrizzleDistortPass.h"

#include <algorithm>

#include "host/Host.h"
#include "lighting/AELights.h"
#include "lighting/BlobRIP.h"
#include "lighting/KRVLight.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "resample/area/AreaResample.h"
#include "shell/FilterShell.h"
#include "shell/camera/CompositionLights.h"
#include "shell/host/AEHost.h"

namespace DrizzleFilterNS {

namespace {

constexpr float kNormalZ = 0.025f;
constexpr float kHeightScale = 1.0f;

FilterShell* ShellOf(Host* host) {
  return host != nullptr && host->IsAEHost() ? static_cast<AEHost*>(host)->GetShell() : nullptr;
}

// A chooser weight from 0 to 1; the integer builds keep levels with 1024 as full weight.
float WeightOf(MapCell cell) {
  // A level of 512 gives 0.5 in an integer build; the other builds use the cell as it is.
  if constexpr (BuildTraits::kIsInteger)
    return float(cell) / 1024.0f;
  else
    return cell;
}

}  // namespace

DrizzleDistortPass::DrizzleDistortPass(Host* host, const PixWorld& source, const PixWorld& destination,
                                       const DrizzleParams& params, int32_t groupCount, const Float32Map& map,
                                       BaseKeyFrame& keyFrame)
    : BaseGenericXYPass(&source, &destination, host), mParams(params), mMap(map) {
  mLight = std::make_unique<KRVLight>(params.mLight);
  mResampler = std::make_unique<AreaResample>(host, *mSource, true);
  // Null unless the filter announces host lights and "Use Host Lights" is on.
  if (FilterShell* shell = ShellOf(host))
    mHostLights = MakeCompositionLights(*shell, keyFrame, params.mInvScaleX, params.mInvScaleY);
  // The shader receives raw pointers to the light, resampler and host lights, so these must be
  // built first and live as long as it does.
  mRip = std::make_unique<BlobRIP>(mSource, mDestination, mLight.get(), mResampler.get(), params.mHighQuality,
                                   params.mDisplacement, false, 0.0f, params.mScaleX, params.mScaleY,
                                   mHostLights.get());
  mJobs = std::make_unique<BlobRIPJobs>(*mLight, *mRip);
  // At least one job is prepared, because RenderLine falls back to group 0 when its group number
  // is out of range.
  for (int32_t g = 0; g < std::max(groupCount, 1); ++g) mJobs->Prepare(g);
  mRights.assign(mJobs->Count(), std::vector<float>(size_t(std::max(map.Columns(), 1))));
}

DrizzleDistortPass::~DrizzleDistortPass() = default;

void DrizzleDistortPass::RenderLine(uint32_t row, int32_t group) {
  const int32_t y = int32_t(row);
  const int32_t height = int32_t(mDestination->GetHeight());
  // The narrowest of the three widths keeps reads of the source and map and writes to the scratch
  // row inside their bounds.
  const int32_t width = std::min({int32_t(mDestination->GetWidth()), int32_t(mSource->GetWidth()), mMap.Columns()});
  if (y < 0 || y >= height || y >= mMap.Rows() || y >= mSource->GetHeight() || width <= 0) return;
  if (mSource->GetBaseAddress() == nullptr || mDestination->GetBaseAddress() == nullptr) return;
  if (group < 0 || size_t(group) >= mJobs->Count()) group = 0;
  const BlobRIP& shader = mJobs->ForRow(group, y);

  const float* here = mMap.Row(y);
  // The last row serves as its own lower neighbour, which gives a vertical difference of zero
  // instead of a read past the map.
  const float* below = y + 1 < height && y + 1 < mMap.Rows() ? mMap.Row(y + 1) : here;
  const Pix* source = mSource->Line(y).pixels;
  Pix* out = mDestination->Line(y).pixels;

  const ChannelProcessMap* chooser = mParams.mChooserMap;
  const MapCell* weights = chooser != nullptr && y < chooser->Rows() ? chooser->Row(y) : nullptr;
  // Pixels to the right of the chooser map, and rows below it, take full weight.
  const int32_t weighted = weights != nullptr ? std::min(width, int32_t(chooser->Columns())) : 0;
  const float mH = chooser != nullptr && mParams.mModifyHeight ? 1.0f : 0.0f;
  const float mL = chooser != nullptr && mParams.mModifyLighting ? 1.0f : 0.0f;
  const float mD = chooser != nullptr && mParams.mModifyDisplacement ? 1.0f : 0.0f;
  const int32_t last = width - 1;
  if (chooser == nullptr) {
    // One weight along the row: the row shader, with the right-hand neighbours laid out.
    float* right = mRights[size_t(group)].data();
    // With width 4 this copies here[1..3] to right[0..2], and right[3] then repeats here[3]. With
    // width 1 nothing is copied and only the repeat is written.
    std::copy(here + 1, here + last + 1, right);
    right[last] = here[last];
    shader.BlobRIPRenderRowSides(here, right, below, y, 0, width, source, out, kNormalZ, kHeightScale, 1.0f, 0.0f,
                                 1.0f, false);
    return;
  }
  for (int32_t x = 0; x < width; ++x) {
    const float* right = &here[x < last ? x + 1 : x];
    const float w = x < weighted ? WeightOf(weights[x]) : 1.0f;
    // The lighting argument runs the other way from the other two: it grows as the weight falls.
    // With w = 0.25 and all switches on, the three values are 0.25, 0.75 and 0.25. A switch that
    // is off, or w = 1, gives 1, 0 and 1, the same values the row call above passes.
    shader.BlobRIPRender(&here[x], right, &below[x], x, y, &source[x], &out[x], kNormalZ, kHeightScale,
                         1.0f - mH * (1.0f - w), mL * (1.0f - w), 1.0f - mD * (1.0f - w), false);
  }
}

}  // namespace DrizzleFilterNS
