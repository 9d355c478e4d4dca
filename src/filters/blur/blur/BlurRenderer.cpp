#include "filters/blur/blur/BlurRenderer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "aesdk/pf_types.h"
#include "image/ImageGeometry.h"
#include "image/queue/BankQueue.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/maputil/RowJobs.h"
#include "pixelops/threshold/ColorConversion.h"
#include "host/Host.h"

namespace KRVBlurFilterNS {

namespace {

// Both amounts below it make the render a copy.
constexpr float kMinAmount = 0.01f;
bool StopRequested(Host* host) { return host != nullptr && host->ProgressReport(0, 0, true); }

}  // namespace

BlurRenderer::BlurRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                           BlurParams& params, bool driveVertical)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  mParams.mBlurType = keyFrame.GetParamValue(kBlurTypeID).Int();
  mParams.mChannel = keyFrame.GetParamValue(kChannelID).Int();
  const bool linked = keyFrame.GetParamValue(kLinkVerticalID).Int() != 0;
  float horizontal = keyFrame.GetParamValue(kHorizontalID).Float();
  float vertical = keyFrame.GetParamValue(kVerticalID).Float();
  if (linked && !driveVertical) vertical = horizontal;
  if (host != nullptr && host->GetFieldRendering()) vertical *= 0.5f;
  mParams.mHorizontal = horizontal * mParams.mDownsampleX;
  mParams.mVertical = vertical * mParams.mDownsampleY;
}

bool BlurRenderer::Render(const FusedMix& mix) {
  // A NaN amount compares false, so it counts as large.
  if (mParams.mHorizontal < kMinAmount && mParams.mVertical < kMinAmount) {
    mDest.Duplicate(mSource);
    return false;
  }
  bool mixed = false;
  if (RenderFused(mix, mixed)) return mixed;
  switch (mParams.mChannel) {
    case kLuminance:
    case kChroma:
    case kInPhase:
    case kQuadrature: RenderYIQ(); break;
    case kRGBA: RenderBlur(mSource, mDest, true); break;
    case kRGB:
    case kRed:
    case kGreen:
    case kBlue:
      RenderBlur(mSource, mDest, false);
      KeepUnblurredColours();
      break;
    case kAlpha:
      RenderBlur(mSource, mDest, true);
      KeepUnblurredColours();
      break;
    default: break;  // the separator and damaged values: dest stays as the shell cleared it
  }
  return false;
}

// The same steps with the channel restores, the conversions and the offered mix done by the
// blur as it reads the source and writes dest.
bool BlurRenderer::RenderFused(const FusedMix& mix, bool& mixed) {
  BlurPasses::BlurPixelStages stages;
  UnblurredYIQ kept;
  const bool yiq = UnblurredYIQOf(mParams.mChannel, kept);
  if (yiq) {
    stages.loadConversion = stages.originalConversion = kRGBtoYIQ;
    stages.keepAlpha = true;
    stages.keepRed = kept.y;
    stages.keepGreen = kept.i;
    stages.keepBlue = kept.q;
    stages.resultConversion = kYIQtoRGB;
  } else {
    switch (mParams.mChannel) {
      case kRGBA: break;
      case kRGB: stages.keepAlpha = true; break;
      case kRed: stages.keepAlpha = stages.keepGreen = stages.keepBlue = true; break;
      case kGreen: stages.keepAlpha = stages.keepRed = stages.keepBlue = true; break;
      case kBlue: stages.keepAlpha = stages.keepRed = stages.keepGreen = true; break;
      case kAlpha: stages.keepRed = stages.keepGreen = stages.keepBlue = true; break;
      default: return false;
    }
  }
  if (mix.offered) {
    stages.mix = BlurPasses::BlurPixelStages::Mix::kAlphaAware;
    stages.mixAmount = mix.amount;
  }
  const BlurPassPlan plan = PlanBlurPasses(mParams.mBlurType, mParams.mHorizontal, mParams.mVertical);
  switch (RunStagedBlurPlan(plan, *mParams.Progress(), GetHost(), mSource, mDest, stages)) {
    case StagedPlanEnd::kNotFused: return false;
    case StagedPlanEnd::kDone: mixed = mix.offered; return true;
    case StagedPlanEnd::kStoppedBetweenStages: break;
  }
  // Dest holds the first stage: finished as the separate steps finish it after a stop (their
  // work image was made before it, so it is made here without the host's stop).
  if (yiq) {
    const PixWorld work = UnclearedImageLike(mDest);
    ConvertRGBtoYIQ(nullptr, mSource, work);
    FinishYIQ(work);
  } else {
    KeepUnblurredColours();
  }
  return true;
}

void BlurRenderer::KeepUnblurredColours() {
  switch (mParams.mChannel) {
    case kRed: mDest.DuplicateGreenBlue(mSource); break;
    case kGreen: mDest.DuplicateRedBlue(mSource); break;
    case kBlue: mDest.DuplicateRedGreen(mSource); break;
    case kAlpha: mDest.DuplicateColor(mSource); break;
    default: break;
  }
}

void BlurRenderer::FinishYIQ(const PixWorld& work) {
  RestoreUnblurredYIQ(GetHost(), mParams.mChannel, work, mDest);
  ConvertYIQtoRGB(GetHost(), mDest, mDest);
}

void BlurRenderer::RenderYIQ() {
  // Owned here, so it is freed on every exit, a throwing pass included.
  const PixWorld work = UnclearedImageLike(mDest);
  ConvertRGBtoYIQ(GetHost(), mSource, work);
  RenderBlur(work, mDest, false);
  FinishYIQ(work);
}

void BlurRenderer::RenderBlur(const PixWorld& source, const PixWorld& dest, bool blurAlpha) {
  RunBlurPlan(PlanBlurPasses(mParams.mBlurType, mParams.mHorizontal, mParams.mVertical), *mParams.Progress(),
              GetHost(), source, dest, blurAlpha);
}

PixWorld UnclearedImageLike(const PixWorld& dest) {
  PixWorld image;
  const Rect bounds = ToToolboxRect(dest.Box());
  if (!image.ReSize(&bounds) || image.GetBaseAddress() == nullptr) throw int(PF_Err_OUT_OF_MEMORY);
  return image;
}

void RunBlurPlan(const BlurPassPlan& plan, PassProgress& progress, Host* host, const PixWorld& source,
                 const PixWorld& dest, bool blurAlpha) {
  auto pass = [&](int i, const PixWorld& from, const PixWorld& to, bool alpha) {
    if (plan.shape[i] == BlurShape::kBox) {
      PixWorldBoxBlur(progress, to, from, host, kSourceAlphaDecide)
          .blur(plan.horizontal[i], plan.vertical[i], alpha, false);
    } else {
      PixWorldTriangleBlur(progress, to, from, host, kSourceAlphaDecide)
          .blur(plan.horizontal[i], plan.vertical[i], alpha, false);
    }
  };
  if (plan.count == 1) {
    pass(0, source, dest, blurAlpha);
    return;
  }
  if (plan.count != 2) return;
  // The first stage goes to an image of its own: a pass whose source and destination share
  // pixels cannot run its two directions fused over tiles.
  const PixWorld first = UnclearedImageLike(dest);
  pass(0, source, first, true);
  if (StopRequested(host)) {
    dest.Duplicate(first);
    return;
  }
  pass(1, first, dest, true);
  if (!blurAlpha) dest.DuplicateAlpha(source);
}

StagedPlanEnd RunStagedBlurPlan(const BlurPassPlan& plan, PassProgress& progress, Host* host, const PixWorld& source,
                                const PixWorld& dest, const BlurPasses::BlurPixelStages& stages) {
  if (plan.count != 1 && plan.count != 2) return StagedPlanEnd::kNotFused;
  auto make = [&](int i, const PixWorld& from, const PixWorld& to,
                  SourceAlpha alpha = kSourceAlphaDecide) -> std::unique_ptr<PixWorldBlur> {
    if (plan.shape[i] == BlurShape::kBox) return std::make_unique<PixWorldBoxBlur>(progress, to, from, host, alpha);
    return std::make_unique<PixWorldTriangleBlur>(progress, to, from, host, alpha);
  };
  if (plan.count == 1) {
    const auto blur = make(0, source, dest);
    return blur->blurWithStages(plan.horizontal[0], plan.vertical[0], stages, &source) ? StagedPlanEnd::kDone
                                                                                        : StagedPlanEnd::kNotFused;
  }
  BlurPasses::BlurPixelStages load, finish = stages;
  load.loadConversion = stages.loadConversion;
  load.greenBlueUnused = stages.greenBlueUnused || (stages.keepGreen && stages.keepBlue);
  finish.loadConversion = BlurPasses::BlurPixelStages::kNoConversion;
  if (load.greenBlueUnused) {
    // Only alpha and red pass between the stages: half the bytes of whole pixels.
    TwoStages two;
    for (int i = 0; i < 2; ++i) {
      two.shape[i] = plan.shape[i];
      two.horizontal[i] = plan.horizontal[i];
      two.vertical[i] = plan.vertical[i];
    }
    bool stopped = false;
    if (BlurStagesThroughAlphaRed(host, two, source, dest, load, finish, &source,
                                  [host] { return StopRequested(host); }, stopped))
      return stopped ? StagedPlanEnd::kStoppedBetweenStages : StagedPlanEnd::kDone;
  }
  const PixWorld first = UnclearedImageLike(dest);
  const auto firstBlur = make(0, source, first);
  // Decided before anything is written. Whether a stage fuses does not depend on its pixels,
  // so the second is asked without reading the first stage's image, not yet made.
  if (!firstBlur->canBlurWithStages(plan.horizontal[0], plan.vertical[0], load, nullptr) ||
      !make(1, first, dest, kSourceAlphaTransparent)
           ->canBlurWithStages(plan.horizontal[1], plan.vertical[1], finish, &source))
    return StagedPlanEnd::kNotFused;
  firstBlur->blurWithStages(plan.horizontal[0], plan.vertical[0], load, nullptr);
  if (StopRequested(host)) {
    dest.Duplicate(first);
    return StagedPlanEnd::kStoppedBetweenStages;
  }
  make(1, first, dest)->blurWithStages(plan.horizontal[1], plan.vertical[1], finish, &source);
  return StagedPlanEnd::kDone;
}

bool UnblurredYIQOf(int32_t channel, UnblurredYIQ& kept) {
  kept = {};
  switch (channel) {
    case kLuminance: kept.i = kept.q = true; return true;
    case kChroma: kept.y = true; return true;
    case kInPhase: kept.y = kept.q = true; return true;
    case kQuadrature: kept.y = kept.i = true; return true;
    default: return false;
  }
}

bool RestoreUnblurredYIQ(Host* host, int32_t channel, const PixWorld& work, const PixWorld& dest) {
  UnblurredYIQ kept;
  if (!UnblurredYIQOf(channel, kept)) return false;
  const bool y = kept.y, i = kept.i, q = kept.q;
  // Over the job queue: on a large frame a copy on one thread costs as much as a blur pass.
  const long width = std::min(work.GetWidth(), dest.GetWidth());
  const int processors = int(std::min<unsigned long>(BankQueue::CountProcessors(), RowJobs::kMaxGroups));
  const std::vector<RowJobs::RowGroup> groups =
      RowJobs::SplitRows(std::min(work.GetHeight(), dest.GetHeight()), processors, 1);
  RowJobs::RunGroups(host, int(groups.size()), [&](int g) {
    for (long row = groups[size_t(g)].first; row < groups[size_t(g)].end; ++row) {
      const Pix* from = work.Line(int(row)).pixels;
      Pix* to = dest.Line(int(row)).pixels;
      for (long x = 0; x < width; ++x) {
        if (y) to[x].red = from[x].red;
        if (i) to[x].green = from[x].green;
        if (q) to[x].blue = from[x].blue;
      }
    }
  });
  return true;
}

}  // namespace KRVBlurFilterNS
