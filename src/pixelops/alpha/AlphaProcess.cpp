/*
 * Makes a matte by running a map of alpha values through passes of blur, levels and an apply step
 * against the pass's input. The constructors turn key-frame values, or a single amount, into
 * radii, levels and areas. Render builds the map from the source, alternates between two maps for
 * its iterations and writes the result to the destination; RenderOnMap and RenderMapToMap run one
 * iteration on maps the caller supplies. The aborted flag is never cleared here, so once set it
 * makes later passes return at once, and a new object is needed to render again.
 */
#include "pixelops/alpha/AlphaProcess.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "params/BaseKeyFrame.h"
#include "pixelops/alpha/AlphaChoke.h"
#include "pixelops/blur/SpreadBlur.h"
#include "pixelops/channel/ProcessMapBlurring.h"
#include "pixelops/maputil/RowJobs.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "host/Host.h"

namespace {

constexpr float kQuality5Widening = 1.35f;
constexpr float kQuality6Widening = 0.95f;

// The rows and columns both maps have, whole rows at a time on the job queue.
void CopyMap(const ChannelProcessMap& from, ChannelProcessMap& to, Host* host) {
  // Taking the smaller size in both directions keeps the copy inside both maps when they differ.
  const int rows = std::min(from.Rows(), to.Rows()), columns = std::min(from.Columns(), to.Columns());
  if (columns <= 0) return;
  RowJobs::RunRows(host, rows, [&](long first, long end) {
    for (long y = first; y < end; ++y) to.SetRow(int(y), from.Row(int(y)), columns);
  });
}

// The rows [first, end) of area, which the caller's band covers.
ShortRect Band(const ShortRect& area, long first, long end) {
  ShortRect band = area;
  // The bottom is settled first because it caps the top: a band that misses the area comes out
  // empty, not inverted. For area rows 10 to 20 and band rows 0 to 5, both limits become 5.
  band.bottom = int16_t(std::min<long>(area.bottom, end));
  band.top = int16_t(std::min<long>(std::max<long>(area.top, first), band.bottom));
  return band;
}

// Keeps NaN and infinity out of the radii and the opacity, at the price of reading them as 0.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

std::unique_ptr<ChannelProcessMap> NewMap(int rows, int columns) {
  return std::make_unique<ChannelProcessMap>(std::max(rows, 0), std::max(columns, 0), false, true);
}

bool NewChokeCopy(PixWorld& copy, const PixWorld& like) {
  return copy.Size(unsigned(std::max(like.GetWidth(), 0L)), unsigned(std::max(like.GetHeight(), 0L)), false);
}

}  // namespace

AlphaProcess::ChokeCopyAllocator AlphaProcess::sChokeCopyAllocator = NewChokeCopy;

AlphaProcess::AlphaProcess(Host* host, BaseKeyFrame& kf, const PixWorld& source, const PixWorld& destination,
                           ShortRect& area, AlphaProcessFilterType type)
    : HostDependent(host), mSource(&source), mDestination(&destination), mType(type) {
  using namespace AlphaProcessParams;
  const float scale = GetAspectScale();
  mQuality = kf.GetParamValue(kBlurQuality).Int();
  mOpacity[0] = mOpacity[1] = Finite(kf.GetParamValue(kOpacity).Float()) * 0.01f;
  const float mode = kf.GetParamValue(kApplyMode).Float();
  // Positive modes are shifted by 3, so 1 becomes 4; zero, negative and NaN give 0, which
  // RenderOnMap takes as no apply step. The cap at 1000 keeps the conversion to int in range.
  mApplyMode[0] = mApplyMode[1] = mode > 0 ? int(std::min(mode, 1000.0f)) + 3 : 0;
  mHorizontalRadius = Finite(kf.GetParamValue(kBlurHorizontal).Float()) * scale;
  mVerticalRadius = Finite(kf.GetParamValue(kBlurVertical).Float()) * scale;
  mPostBlur = Finite(kf.GetParamValue(kPostBlur).Float()) * scale;
  mLevelsLow[0] = mLevelsLow[1] = kf.GetParamValue(kLevelsLow).Float();
  mLevelsHigh[0] = mLevelsHigh[1] = kf.GetParamValue(kLevelsHigh).Float();
  mGamma[0] = mGamma[1] = kf.GetParamValue(kGamma).Float();
  mAreaOfInterest = area;
  mPassArea[1] = area;
  // Qualities up to 4 work on the whole source in pass 0, the others on the area alone. Sizes are
  // capped at 32767 to fit the rectangle's 16-bit fields.
  mPassArea[0] = mQuality > 4 ? area
                              : ShortRect{0, 0, int16_t(std::min(source.GetHeight(), 32767L)),
                                          int16_t(std::min(source.GetWidth(), 32767L))};
}

AlphaProcess::AlphaProcess(Host* host, const PixWorld& image, ChannelProcessMap* sourceMap, float amount,
                           BlurQuality quality, bool levelsOverride, float lowPercent, float highPercent)
    : HostDependent(host), mSource(&image), mDestination(&image), mIterations(0), mQuality(quality),
      mSpread(200), mSourceMap(sourceMap) {
  const float d = std::fabs(Finite(amount)) * 0.5f;
  const float angle = d > 1 ? 90.0f : (d > 0 ? 90.0f * std::sqrt(d) : 0.0f);
  // Three pieces that meet at their ends: softness falls from 94 at d = 0 to 29 at d = 1 and 4 at
  // d = 10, then stays there. Changing one piece alone would make the matte jump as the amount is
  // animated.
  const float softness = d > 10 ? 4.0f : (d > 1 ? (d - 1) * 25 / -9 + 35 - 6 : -65 * d + 100 - 6);
  mHorizontalRadius = mVerticalRadius = mPassRadius[0] = d * GetAspectScale();
  // The sign of amount moves the centre of the levels up or down from 127, and softness sets how
  // far apart low and high lie. An amount of 2 gives d = 1, centre 217 and levels of about 154 and
  // 228; -2 gives centre 37 and about 26 and 100.
  const float centre = amount > 0 ? 127 + angle : 127 - angle;
  const float l = 1 - softness / 100;
  // The percentages are scaled to 0..255. At 0 and 100 these formulas reduce to the ones in the
  // other branch, which is why that pair is treated as no override.
  if (levelsOverride && (lowPercent != 0 || highPercent != 100)) {
    const float h = highPercent * 2.55f;
    mLevelsLow[0] = centre * l + lowPercent * 2.55f;
    mLevelsHigh[0] = h - l * (h - centre);
  } else {
    mLevelsLow[0] = centre * l;
    mLevelsHigh[0] = 255 - l * (255 - centre);
  }
  mGamma[0] = 1;
  if (sourceMap) {
    mAreaOfInterest = ShortRect{0, 0, int16_t(std::min(sourceMap->Rows(), 32767)),
                                int16_t(std::min(sourceMap->Columns(), 32767))};
    mPassArea[0] = mAreaOfInterest;
  }
}

AlphaProcess::~AlphaProcess() = default;

bool AlphaProcess::Stopped() {
  // Without a host nothing can be stopped here, and the flag keeps its earlier value.
  if (mHost && mHost->ProgressReport(0, 0, true)) mAborted = true;
  return mAborted;
}

void AlphaProcess::Blur(ChannelProcessMap& in, ChannelProcessMap& out, float h, float v, const ShortRect& area) {
  ProcessMapBlurring& blurring = GetProcessMapBlurring();
  if (mQuality == 5) {
    // The triangle blur works in place, so the input is first copied to out, unless they are the
    // same map.
    if (&in != &out) CopyMap(in, out, mHost);
    blurring.BlurMapToMap(out, h * kQuality5Widening, v * kQuality5Widening, mHost, false);
    Stopped();
  } else if (mQuality == 6) {
    // The first of the two blurs overwrites in. A caller must pass a map it can afford to lose,
    // and the apply step that follows in the same pass reads the blurred map.
    blurring.BlurMapToMap(in, h * kQuality6Widening, v * kQuality6Widening, mHost, false);
    if (Stopped()) return;
    CopyMap(in, out, mHost);
    blurring.BlurMapToMap(out, h * kQuality6Widening, v * kQuality6Widening, mHost, false);
    Stopped();
  } else {
    // The spread blur's block: radii, quality and area; the spread and its upper level ride
    // along in the engine fields, which the engines carry without reading.
    SpreadBlurDataBlock block;
    block.horizontalRadius = h, block.verticalRadius = v;
    block.area = area;
    block.quality = mQuality;
    block.engineAmount = mSpread;
    block.engineCount = mSpreadHigh;
    SpreadBlur blur(mHost, *mSource, *mDestination, block, nullptr, nullptr, nullptr, nullptr, 0);
    if (blur.RenderProcessMap(&in, &out, 10)) mAborted = true;
  }
}

void AlphaProcess::RenderProcessPass(ChannelProcessMap& in, ChannelProcessMap& out, int pass) {
  if (mAborted) return;
  // Two-pass iterations use one radius per pass for both directions; a single pass has separate
  // horizontal and vertical radii.
  const float h = mTwoPass ? mPassRadius[pass] : mHorizontalRadius;
  const float v = mTwoPass ? mPassRadius[pass] : mVerticalRadius;
  Blur(in, out, h, v, mPassArea[pass]);
  // Levels and the apply step run even after a stopped blur.
  out.LevelsGamma(mLevelsLow[pass], mLevelsHigh[pass], mGamma[pass], mPassArea[pass]);
  // Opacity goes from a fraction to 256ths, so 0.5 is passed as 128. Levels must already be
  // applied, since this step combines the finished matte with the pass's input.
  out.ApplyChannelToProcessMap(&in, mApplyMode[pass], mOpacity[pass] * 256.0f, mPassArea[pass]);
}

void AlphaProcess::RenderIteration(ChannelProcessMap& in, ChannelProcessMap& out) {
  if (mAborted) return;
  if (!mTwoPass) {
    RenderProcessPass(in, out, 0);
    return;
  }
  // The intermediate map is separate from both arguments, so pass 1 reads what pass 0 wrote while
  // out is being filled.
  auto temporary = NewMap(in.Rows(), out.Columns());
  RenderProcessPass(in, *temporary, 0);
  RenderProcessPass(*temporary, out, 1);
}

void AlphaProcess::RenderPostBlur(ChannelProcessMap& in, ChannelProcessMap& out) {
  // With no post blur, out is left untouched, so callers test mPostBlur themselves to know which
  // map holds the result.
  if (mAborted || mPostBlur == 0) return;
  Blur(in, out, mPostBlur, mPostBlur, mAreaOfInterest);
}

int AlphaProcess::Render() {
  if (!mSource->GetBaseAddress() || !mDestination->GetBaseAddress()) return 1;
  // Maps of the rows and columns both images have, so neither is read or written beyond.
  const int rows = int(std::min(mSource->GetHeight(), mDestination->GetHeight()));
  const int columns = int(std::min(mSource->GetWidth(), mDestination->GetWidth()));
  auto a = NewMap(rows, columns), b = NewMap(rows, columns);
  if (mChokeAmount != 0) {
    // The source's alpha grown or shrunk first, on a copy: the source stays as it is.
    PixWorld choked;
    if (!sChokeCopyAllocator(choked, *mSource) || !choked.GetBaseAddress()) {
      if (mHost) mHost->PostMemoryAlert();
      return 1;
    }
    mSource->CopyTo(choked);
    // The amount is 16.16 fixed point: 65536 is passed on as 1.0.
    ChokeAlphaRect(choked, mHost, float(mChokeAmount) / 65536.0f, mAreaOfInterest);
    a->MakeChannelMap(choked, kMapChannelAlpha);
  } else {
    a->MakeChannelMap(*mSource, kMapChannelAlpha);
  }
  ChannelProcessMap* result = b.get();
  if (mIterations < 2) {
    RenderIteration(*a, *b);
  } else {
    RenderIteration(*a, *b);
    // The maps swap roles each time. Four iterations run a to b, b to a, a to b and, after the
    // loop, b to a, so an even count ends in a and an odd one in b. Counts below 2 run once.
    for (int i = 1; i <= mIterations - 2; ++i) {
      if (i & 1) RenderIteration(*b, *a);
      else RenderIteration(*a, *b);
    }
    if (mIterations & 1) RenderIteration(*a, *b);
    else RenderIteration(*b, *a), result = a.get();
  }
  // Up to here the destination has not been written by this function. A stop during the post blur
  // below also returns 1, but by then the source's rows have been copied.
  if (mAborted) return 1;
  // The source's pixels, then the result's alpha over the area of interest; without a post
  // blur both in one band pass.
  const bool postBlur = mPostBlur != 0;
  if (postBlur) {
    RowJobs::RunRows(mHost, mDestination->GetHeight(),
                     [&](long first, long end) { mSource->CopyRowsTo(*mDestination, first, end); });
    // The map that does not hold the result is free by now and takes the blurred one, so no third
    // map is needed.
    ChannelProcessMap* other = result == a.get() ? b.get() : a.get();
    RenderPostBlur(*result, *other);
    result = other;
    if (mAborted) return 1;
  }
  RowJobs::RunRows(mHost, mDestination->GetHeight(), [&](long first, long end) {
    // Within a band the copy must come before SetAlpha, or it would lay the source's pixels over
    // the new alpha.
    if (!postBlur) mSource->CopyRowsTo(*mDestination, first, end);
    result->SetAlpha(*mDestination, Band(mAreaOfInterest, first, end), nullptr);
  });
  return 0;
}

bool AlphaProcess::RenderOnMap(ChannelProcessMap& map) {
  // In place is possible only here: this blur needs no second map, and without an apply step the
  // unblurred input is not read again.
  if (mQuality == kBlurQualityTriangleOnce && !mTwoPass && mApplyMode[0] == 0) {
    RenderProcessPass(map, map, 0);
  } else {
    auto input = NewMap(map.Rows(), map.Columns());
    CopyMap(map, *input, mHost);
    RenderIteration(*input, map);
  }
  if (!mAborted && mPostBlur != 0) {
    // The map now holds the iteration's result, so a fresh copy of it serves as the post blur's
    // input.
    auto input = NewMap(map.Rows(), map.Columns());
    CopyMap(map, *input, mHost);
    RenderPostBlur(*input, map);
  }
  return mAborted;
}

bool AlphaProcess::RenderMapToMap(ChannelProcessMap* destination) {
  // If either map is null nothing is rendered, and the return value is just the current flag, not
  // a sign of failure.
  if (!mSourceMap || !destination) return mAborted;
  RenderIteration(*mSourceMap, *destination);
  return mAborted;
}
