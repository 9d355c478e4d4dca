/*
 * Extracts one channel of a bump image as a blurred height map and shades destination rows from
 * it. MakeHeightMap comes first; the pass then reads the map through a borrowed pointer in its
 * settings, so the map must outlive the pass. The constructor builds the light, resampler, shader
 * and one job per group, then shares out the rows. RenderBlock claims runs of rows and hands them
 * to RenderLine, which gets each row and the one above from HeightRow and calls a row or pixel
 * shader. Scratch and depth rows are kept per group.
 */
#include "filters/stylize/common/LitHeightMap.h"

#include <algorithm>
#include <cmath>

#include "host/Host.h"
#include "image/PixWorld.h"
#include "lighting/AELights.h"
#include "lighting/BlobRIP.h"
#include "lighting/KRVLight.h"
#include "pixelops/channel/UprightRows.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "resample/area/AreaResample.h"
#include "shell/FilterShell.h"
#include "shell/camera/CompositionLights.h"
#include "shell/host/AEHost.h"

namespace litheightmap {

namespace {

// The popup's items in order: red, green, blue, alpha, luminance, lightness, hue, saturation.
constexpr Float32MapChannel kPopupChannels[] = {
    kFloatMapRed,           kFloatMapGreen,          kFloatMapBlue, kFloatMapAlpha, kFloatMapLuminanceByAlpha,
    kFloatMapAverageByAlpha, kFloatMapHue, kFloatMapSaturation,
};
// 19/27: the smoothness as the triangle blur's radius.
constexpr float kBlurRadiusScale = 0.7037037f;

constexpr int32_t kPopupItems = int32_t(sizeof(kPopupChannels) / sizeof(kPopupChannels[0]));

FilterShell* ShellOf(Host* host) {
  return host != nullptr && host->IsAEHost() ? static_cast<AEHost*>(host)->GetShell() : nullptr;
}

float Weight(MapCell cell) {
  // Integer builds store full weight as 1024, so a cell of 512 gives 0.5; float cells already hold
  // the weight.
  if constexpr (BuildTraits::kIsInteger)
    return float(cell) / 1024.0f;
  else
    return cell;
}

// The integer builds' channel maps drop the fraction of the luma's and the average's weighted
// sums and of their alpha weighting, and weigh the average 85, 86, 85 over 256. Over a gentle
// ramp that turns the slope into steps of whole levels, which a steep relief and a narrow
// highlight magnify well past the float build. The height map keeps the float build's sums on
// the channel's own scale: luma 77, 150, 29 over 256, the average a third each, times alpha
// over full where the channel weighs by it.
std::unique_ptr<Float32Map> UnroundedHeights(const PixWorld& bump, Float32MapChannel channel) {
  // Null means "no special map": MakeHeightMap then falls back to the map's own channel
  // extraction, as it does for channels other than the luma and the average.
  if constexpr (!BuildTraits::kIsInteger) return nullptr;
  double wr = 0, wg = 0, wb = 0;
  if (channel == kFloatMapLuminanceByAlpha || channel == kFloatMapLuminance)
    wr = 77.0 / 256.0, wg = 150.0 / 256.0, wb = 29.0 / 256.0;
  else if (channel == kFloatMapAverageByAlpha)
    wr = wg = wb = 0.333333;
  else
    return nullptr;
  const bool byAlpha = channel != kFloatMapLuminance;
  const ImageView view = UprightPixels(bump);
  if (!view.HasPixels()) return nullptr;
  auto map = std::make_unique<Float32Map>(int(view.height), int(view.width), 0, 0, false, false);
  // Turns alpha into a factor of 0 to 1, so a pixel at half alpha keeps half its weighted sum.
  constexpr double kPerAlpha = 1.0 / double(BuildTraits::kWhiteLevel);
  for (long y = 0; y < view.height; ++y) {
    const Pix* in = view.PixelRow<Pix>(y);
    float* out = map->Row(int(y));
    for (long x = 0; x < view.width; ++x) {
      const Pix& q = in[x];
      const double sum = wr * double(q.red) + wg * double(q.green) + wb * double(q.blue);
      out[x] = float(byAlpha ? sum * (double(q.alpha) * kPerAlpha) : sum);
    }
  }
  return map;
}

}  // namespace

float UsableRadius(float radius, int extent) {
  // The negated test also catches NaN, which a plain "radius <= 0" would let through.
  if (!(radius > 0.0f)) return 0.0f;
  // An extent of 100 caps a radius of 1000 at 400; an empty extent counts as 1, which caps it at
  // 4.
  return std::min(radius, 4.0f * float(std::max(extent, 1)));
}

Float32MapChannel MapChannelOf(int32_t popupValue) {
  return popupValue >= 0 && popupValue < kPopupItems ? kPopupChannels[popupValue] : kFloatMapLuminance;
}

std::unique_ptr<Float32Map> MakeHeightMap(Host* host, const PixWorld* bump, Float32MapChannel channel,
                                          float smoothness, float scaleX, float scaleY, bool* interrupted) {
  *interrupted = false;
  // The flag is already false here, so ReplaceHeightMap reports success with a null map, which the
  // pass reads as height 0.
  if (bump == nullptr || bump->GetBaseAddress() == nullptr || bump->GetWidth() <= 0 || bump->GetHeight() <= 0)
    return nullptr;
  std::unique_ptr<Float32Map> map = UnroundedHeights(*bump, channel);
  if (map == nullptr) map = std::make_unique<Float32Map>(*bump, channel, false, Float32MapThreshold(0.5f), 0, false);
  if (host != nullptr && host->ProgressReport(0, 0, true)) {
    *interrupted = true;
    return map;
  }
  // Smoothness 27 at a scale of 0.5 gives 27 × 0.5 × 19/27 = 9.5 cells, before the cap for this
  // axis.
  const float rx = UsableRadius(smoothness * scaleX * kBlurRadiusScale, map->Columns());
  const float ry = UsableRadius(smoothness * scaleY * kBlurRadiusScale, map->Rows());
  // The map is both input and output, so the second pass blurs the result of the first.
  for (int pass = 0; pass < 2; ++pass) map->BlurMapToMap(rx, ry, host, map.get(), 1.0f, false);
  return map;
}

LitHeightMapPass::LitHeightMapPass(Host* host, const PixWorld& source, const PixWorld& destination,
                                   const Settings& settings, int32_t groups, BaseKeyFrame& keyFrame)
    : BaseGenericXYPass(&source, &destination, host),
      mSettings(settings),
      mWidth(destination.GetBaseAddress() != nullptr ? int32_t(destination.GetWidth()) : 0) {
  // The light parameters are dereferenced without a test, so settings.light must not be null.
  mLight = std::make_unique<KRVLight>(*settings.light);
  mResample = std::make_unique<AreaResample>(host, *mSource, true);
  // The older shaders never light by the host's lights.
  if (FilterShell* shell = ShellOf(host); shell != nullptr && settings.shader == Shader::kCurrent)
    mHostLights = MakeCompositionLights(*shell, keyFrame, 1.0f / settings.scaleX, 1.0f / settings.scaleY);
  // The shader takes raw pointers to the light, resampler and host lights, so they are created
  // first. They are also declared before it in the class, so they are destroyed after it.
  mShader = std::make_unique<BlobRIP>(mSource, mDestination, mLight.get(), mResample.get(), settings.areaSample,
                                      settings.refraction, settings.clip, settings.cutOff, settings.scaleX,
                                      settings.scaleY, mHostLights.get());
  mJobs = std::make_unique<BlobRIPJobs>(*mLight, *mShader);
  // At least one job exists, which keeps RenderLine's fallback to group 0 valid.
  const int32_t jobs = std::max(groups, 1);
  for (int32_t g = 0; g < jobs; ++g) mJobs->Prepare(g);
  mJobs->ShareRows(0, int32_t(destination.GetHeight()));
  if (settings.depthFromHeight) mDepths.assign(size_t(jobs), std::vector<float>(size_t(std::max(mWidth, 1))));
  const Float32Map* map = settings.map;
  // The zero row is needed only when the map falls short of the destination, and the scratch rows
  // only when it is too narrow.
  if (map == nullptr || map->Columns() < mWidth || map->Rows() < destination.GetHeight()) {
    mZeroRow.assign(size_t(std::max(mWidth, 1)), 0.0f);
    if (map != nullptr && map->Columns() < mWidth) mScratch.assign(size_t(jobs), std::vector<float>(2 * mZeroRow.size()));
  }
}

// Defined here because the header only forward-declares most of the types the unique pointers
// delete.
LitHeightMapPass::~LitHeightMapPass() = default;

void LitHeightMapPass::RenderBlock(ShortRect&, int32_t group) {
  int32_t first = 0, end = 0;
  // Runs are half open: a claim of 4 and 8 shades rows 4 to 7.
  while (mJobs->ClaimRows(&first, &end))
    for (int32_t y = first; y < end; ++y) RenderLine(uint32_t(y), group);
}

// The scratch pointer may be null when the map is wide enough; otherwise it must have room for
// mWidth floats.
const float* LitHeightMapPass::HeightRow(int32_t y, float* scratch) const {
  const Float32Map* map = mSettings.map;
  if (map == nullptr || y < 0 || y >= map->Rows()) return mZeroRow.data();
  const float* row = map->Row(y);
  if (map->Columns() >= mWidth) return row;
  std::copy(row, row + map->Columns(), scratch);
  // With 60 map columns and a width of 100, cells 60 to 99 become 0.
  std::fill(scratch + map->Columns(), scratch + mWidth, 0.0f);
  return scratch;
}

void LitHeightMapPass::RenderLine(uint32_t line, int32_t group) {
  const int32_t y = int32_t(line);
  const int32_t width = std::min(mWidth, int32_t(mSource->GetWidth()));
  if (y < 0 || y >= mDestination->GetHeight() || y >= mSource->GetHeight() || width <= 0) return;
  if (group < 0 || size_t(group) >= mJobs->Count()) group = 0;
  const Settings& s = mSettings;
  float* scratch = mScratch.empty() ? nullptr : mScratch[size_t(group)].data();
  const float* row = HeightRow(y, scratch);
  // The top row serves as its own upper neighbour, so it has no vertical slope. The row above goes
  // into the second half of the scratch buffer, or it would overwrite the current row.
  const float* above = y > 0 ? HeightRow(y - 1, scratch == nullptr ? nullptr : scratch + mWidth) : row;
  const Pix* source = mSource->Line(y).pixels;
  Pix* out = mDestination->Line(y).pixels;
  const BlobRIP& shader = mJobs->ForRow(group, y);

  const ChannelProcessMap* chooser = s.chooser;
  const MapCell* weights = chooser != nullptr && y < chooser->Rows() ? chooser->Row(y) : nullptr;
  // Pixels from this column on keep full weight; a row below the chooser map has no weighted
  // pixels.
  const int32_t weighted = weights != nullptr ? std::min(width, int32_t(chooser->Columns())) : 0;
  // Without a chooser map the switches do not count.
  const float mH = chooser != nullptr && s.modifyHeight ? 1.0f : 0.0f;
  const float mD = chooser != nullptr && s.modifyDisplacement ? 1.0f : 0.0f;
  const double mL = chooser != nullptr && s.modifyLighting ? 1.0 : 0.0;

  // Without a chooser the factors are 1, 0 and 1 along the whole row: the row shaders.
  if (chooser == nullptr && s.shader == Shader::kCurrent) {
    if (!s.depthFromHeight) {
      shader.BlobRIPRenderRow(row, above, y, 0, width, source, out, s.depth, s.heightScale, 1.0f, 0.0f, 1.0f, false);
      return;
    }
    float* depths = mDepths[size_t(group)].data();
    // The height factor is 1 here, so the cut-off is taken whole: height 0.6 on the 0 to 1 scale,
    // cut-off 0.2 and depth 2 give 0.8.
    for (int32_t x = 0; x < width; ++x) depths[x] = (row[x] * kHeightUnit - s.cutOff) * s.depth;
    shader.BlobRIPRenderRowDepths(row, above, depths, y, 0, width, source, out, s.heightScale, 1.0f, 0.0f, 1.0f,
                                  false);
    return;
  }
  // The older shaders come here even without a chooser; the weight is then 1 and the factors are
  // again 1, 0 and 1.
  for (int32_t x = 0; x < width; ++x) {
    const float w = x < weighted ? Weight(weights[x]) : 1.0f;
    // At weight 0.25 with the switch on, the factor is 0.25; with it off, it stays 1.
    const float fh = 1.0f - mH * (1.0f - w);
    // Lighting runs the other way: 0 at full weight, 0.75 at weight 0.25.
    const float fl = float((1.0 - double(w)) * mL);
    const float fd = 1.0f - (1.0f - w) * mD;
    const float* here = &row[x];
    // Column 0 is its own left neighbour, which avoids reading before the row and leaves no
    // horizontal slope.
    const float* left = &row[x > 0 ? x - 1 : 0];
    const float* up = &above[x];
    // The cut-off shrinks with the height factor: at 0.25, a cut-off of 0.4 takes only 0.1 from
    // the height.
    const float depth = s.depthFromHeight ? (*here * kHeightUnit - fh * s.cutOff) * s.depth : s.depth;
    switch (s.shader) {
      case Shader::kCurrent:
        shader.BlobRIPRender(here, left, up, x, y, &source[x], &out[x], depth, s.heightScale, fh, fl, fd, false);
        break;
      case Shader::kCompatibility:
        shader.BlobRIPRenderCompatibility(here, left, up, x, y, &source[x], &out[x], depth, s.heightScale, fh, fl,
                                          fd, s.heightNegated, s.downsampleX, s.downsampleY, false);
        break;
      case Shader::kDuruzududoCompatibility:
        shader.BlobRIPRenderDuruzududoCompatibility(here, left, up, x, y, &source[x], &out[x], depth,
                                                    s.heightScale, fh, fl, fd, s.boostDepth, s.downsampleX,
                                                    s.downsampleY);
        break;
    }
  }
}

}  // namespace litheightmap
