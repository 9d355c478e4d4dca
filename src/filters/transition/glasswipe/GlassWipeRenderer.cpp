/*
 * Turns the share of the transition still to come into a blurred height map, then paints the
 * output rows from it. The renderer's constructor fills the caller's params from the key frame,
 * Render builds the map and then makes the pass, and the pass reads both through a reference to
 * those params. Groups claim rows from a shared supply. The map lives in the params but the
 * renderer's destructor drops it, so no pass may run after that.
 */
#include "filters/transition/glasswipe/GlassWipeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "filters/stylize/common/LitHeightMap.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "host/Host.h"
#include "lighting/BlobRIP.h"
#include "lighting/BlobRIPJobs.h"
#include "params/KeyFrame.h"
#include "resample/area/AreaResample.h"

namespace GlassWipeFilterNS {

namespace {

constexpr float kSmoothnessScale = 1.125f;
// Two triangle passes this much narrower blur about as far as one.
constexpr float kTwoPassShare = 0.7037037f;
constexpr float kNormalDepth = 0.07f;
// A damaged project's values are held inside the controls' valid ranges.
constexpr float kLeastSmoothness = 2.0f, kMostSmoothness = 1000.0f;
constexpr float kMostDisplacement = 1024.0f;

// NaN is tested first because every ordered comparison with it is false, so std::clamp would hand
// it on unchanged.
float Held(float v, float lo, float hi, float otherwise) { return std::isnan(v) ? otherwise : std::clamp(v, lo, hi); }

}  // namespace

float EdgeRamp(float r) {
  if (!(r > 0.0f) || r >= 1.0f) return 0.0f;
  if (r <= 0.05f) return r * 20.0f;
  // At r = 0.98 this gives 0.4, so a displacement of 100 refracts by 40; without the slopes the
  // refraction would start and end with a jump.
  if (1.0f - r <= 0.05f) return (1.0f - r) * 20.0f;
  return 1.0f;
}

float RemainingShare(float percentDone) {
  const float r = float(double(percentDone) * 0.01);
  return std::isnan(r) ? 1.0f : std::clamp(r, 0.0f, 1.0f);
}

Float32MapThreshold ThresholdLevel(float r) {
  if constexpr (BuildTraits::kIsInteger) {
    // The least level whose share of white, as the float build holds it, is at least r.
    const float white = float(kBuildWhiteLevel);
    r = std::isnan(r) ? 1.0f : std::clamp(r, 0.0f, 1.0f);
    // The product is rounded, so ceil may land a level off; the loops settle it by comparing level
    // / white with r. With a white of 255, r = 0.5 gives 127.5 and so 128, which stays, since 127
    // / 255 is below 0.5.
    float level = std::ceil(r * white);
    while (level > 0.0f && (level - 1.0f) / white >= r) level -= 1.0f;
    while (level < white && level / white < r) level += 1.0f;
    return Float32MapThreshold(level);
  } else {
    return r;
  }
}

GlassWipeRenderer::GlassWipeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                     const PixWorld& destination, GlassWipeParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  auto value = [&](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  GlassWipeParams& p = mParams;
  p.mChannel = keyFrame.GetParamValue(kChannelID).Int();
  p.mSmoothness = Held(value(kSmoothnessID), kLeastSmoothness, kMostSmoothness, 10.0f) * kSmoothnessScale;
  p.mThreshold = RemainingShare(value(transitionparams::kPercentDoneID));
  // Reads the threshold set on the line before, so the two must stay in this order.
  p.mDisplacement = Held(value(kDisplacementID), -kMostDisplacement, kMostDisplacement, 0.0f) * EdgeRamp(p.mThreshold);
}

GlassWipeRenderer::~GlassWipeRenderer() { mParams.mHeightMap.reset(); }

bool GlassWipeRenderer::PrepFloat32Map(const PixWorld& image, int32_t channel, float smoothness) {
  GlassWipeParams& p = mParams;
  p.mHeightMap = std::make_unique<Float32Map>(image, litheightmap::MapChannelOf(channel), true,
                                              ThresholdLevel(p.mThreshold), 0, false);
  Host* host = GetHost();
  if (host != nullptr && host->ProgressReport(0, 0, true)) return false;
  Float32Map& map = *p.mHeightMap;
  // Smoothness 10 arrives as 11.25 and, at a downsample of 1, asks for a radius of about 7.92 per
  // pass; the vertical radius also takes the field aspect.
  const float rx = litheightmap::UsableRadius(smoothness * p.mDownsampleX * kTwoPassShare, map.Columns());
  const float ry = litheightmap::UsableRadius(smoothness * p.mDownsampleY * p.mFieldAspectY * kTwoPassShare, map.Rows());
  for (int pass = 0; pass < 2; ++pass) map.BlurMapToMap(rx, ry, host, &map, 1.0f, false);
  return true;
}

void GlassWipeRenderer::Render() {
  // The gradient is read at the output's size, laid at its top-left corner.
  const FittedSource gradient(mParams.mGradientImage != nullptr ? mParams.mGradientImage : &mSource, &mDestination);
  if (!PrepFloat32Map(*gradient.Get(), mParams.mChannel, mParams.mSmoothness)) return;
  Host* host = GetHost();
  // PrepFloat32Map returns true even if the stop came during the blurs, so the host is asked again
  // before the samplers and shader are built.
  if (host != nullptr && host->ProgressReport(0, 0, true)) return;
  GenericXYProcess process(host, &mSource, &mDestination, false, 0);
  GlassWipeTransitionPass pass(host, &mSource, &mDestination, mParams, process.GetGroupCount());
  // By rows, taken in small runs as the jobs come free (RenderBlock).
  process.Process(pass, kModeRowBlocks);
}

GlassWipeTransitionPass::GlassWipeTransitionPass(Host* host, const PixWorld* source, const PixWorld* destination,
                                                 const GlassWipeParams& params, int32_t groups)
    : BaseGenericXYPass(source, destination, host), mParams(params) {
  try {
    // The order matters: the second sampler reads mIncoming, the shader takes raw pointers to the
    // light and both samplers, and the jobs are built from the light and the shader.
    mIncoming.emplace(params.mIncomingImage != nullptr ? params.mIncomingImage : mSource, mDestination);
    mLight = std::make_unique<KRVLight>(params.mLight);
    mResample = std::make_unique<AreaResample>(host, *mSource, true);
    mResample2 = std::make_unique<AreaResample>(host, *mIncoming->Get(), true);
    mShader = std::make_unique<BlobRIP>(mSource, mDestination, mIncoming->Get(), mLight.get(), mResample.get(),
                                        mResample2.get(), params.mHighQuality, params.mDisplacement, false, 0.0f,
                                        params.mDownsampleX * params.mInversePixelAspect,
                                        params.mDownsampleY * params.mFieldAspectY, nullptr);
    mJobs = std::make_unique<BlobRIPJobs>(*mLight, *mShader);
    // At least one group is prepared, because RenderLine falls back to group 0.
    for (int32_t g = 0; g < std::max(groups, 1); ++g) mJobs->Prepare(g);
    mJobs->ShareRows(0, int32_t(destination->GetHeight()));
  } catch (const std::bad_alloc&) {
    throw int(4);
  }
}

// Defined here because the header only forward-declares the sampler, shader and job types that its
// unique_ptr members delete.
GlassWipeTransitionPass::~GlassWipeTransitionPass() = default;

void GlassWipeTransitionPass::RenderBlock(ShortRect&, int32_t group) {
  int32_t first = 0, end = 0;
  while (mJobs->ClaimRows(&first, &end)) {
    // A job answers the host's stop between its runs (on the queue, the flag the waiting
    // thread raises).
    if (mHost != nullptr && mHost->ProgressReport(0, 0, true)) return;
    for (int32_t y = first; y < end; ++y) RenderLine(uint32_t(y), group);
  }
}

void GlassWipeTransitionPass::RenderLine(uint32_t line, int32_t group) {
  const int32_t y = int32_t(line);
  const PixWorld* incoming = mIncoming->Get();
  if (y < 0 || y >= mDestination->GetHeight()) return;
  // The narrowest image sets the width, so no row is read or written past its end.
  const int32_t width = int32_t(std::min({mDestination->GetWidth(), mSource->GetWidth(), incoming->GetWidth()}));
  const Pix* source = mSource->Line(y).pixels;
  const Pix* revealed = incoming->Line(y).pixels;
  Pix* out = mDestination->Line(y).pixels;
  if (width <= 0 || source == nullptr || revealed == nullptr || out == nullptr) return;
  const Float32Map* map = mParams.mHeightMap.get();
  // Where the map has no heights the transition has not started.
  const int32_t mapped = map != nullptr && y < map->Rows() ? std::min(width, int32_t(map->Columns())) : 0;
  if (mapped < width) std::memcpy(out + mapped, source + mapped, size_t(width - mapped) * sizeof(Pix));
  if (mapped <= 0) return;
  if (group < 0 || size_t(group) >= mJobs->Count()) group = 0;
  // The row's noise starts from its own seed, whichever job renders it.
  const BlobRIP& shader = mJobs->ForRow(group, y);
  const float* row = map->Row(y);
  // Row 0 serves as its own upper neighbour, and column 0 as its own left one below, so the height
  // difference there is zero.
  const float* above = map->Row(y > 0 ? y - 1 : 0);
  // Away from the border the shader copies either image: whole runs are copied here.
  int32_t x = 0;
  while (x < mapped) {
    // Heights 0, 0, 0.4, 1, 1, with a least height between 0 and 0.4, give a copy of two source
    // pixels, one shaded pixel and a copy of two revealed ones. The negated test also puts NaN
    // among the source copies.
    int32_t end = x;
    while (end < mapped && !(row[end] >= BlobRIP::kLeastTransitionHeight)) ++end;
    if (end > x) {
      std::memcpy(out + x, source + x, size_t(end - x) * sizeof(Pix));
      x = end;
      continue;
    }
    while (end < mapped && row[end] >= 1.0f) ++end;
    if (end > x) {
      std::memcpy(out + x, revealed + x, size_t(end - x) * sizeof(Pix));
      x = end;
      continue;
    }
    shader.BlobRIPTransitionRender(&row[x], &row[x > 0 ? x - 1 : 0], &above[x], x, y, &source[x], &revealed[x],
                                   &out[x], kNormalDepth);
    ++x;
  }
}

}  // namespace GlassWipeFilterNS
