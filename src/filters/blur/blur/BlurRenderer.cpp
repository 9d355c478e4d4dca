#include "filters/blur/blur/BlurRenderer.h"

#include <algorithm>
#include <vector>

#include "aesdk/pf_types.h"
#include "image/ImageGeometry.h"
#include "image/queue/BankQueue.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/maputil/RowJobs.h"
#include "pixelops/threshold/ColorConversion.h"
#include "shell/common/Host.h"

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

void BlurRenderer::Render() {
  // A NaN amount compares false, so it counts as large.
  if (mParams.mHorizontal < kMinAmount && mParams.mVertical < kMinAmount) {
    mDest.Duplicate(mSource);
    return;
  }
  switch (mParams.mChannel) {
    case kLuminance:
    case kChroma:
    case kInPhase:
    case kQuadrature: RenderYIQ(); break;
    case kRGBA: RenderBlur(mSource, mDest, true); break;
    case kRGB: RenderBlur(mSource, mDest, false); break;
    case kRed:
      RenderBlur(mSource, mDest, false);
      mDest.DuplicateGreenBlue(mSource);
      break;
    case kGreen:
      RenderBlur(mSource, mDest, false);
      mDest.DuplicateRedBlue(mSource);
      break;
    case kBlue:
      RenderBlur(mSource, mDest, false);
      mDest.DuplicateRedGreen(mSource);
      break;
    case kAlpha:
      RenderBlur(mSource, mDest, true);
      mDest.DuplicateColor(mSource);
      break;
    default: break;  // the separator and damaged values: dest stays as the shell cleared it
  }
}

void BlurRenderer::RenderYIQ() {
  // Owned here, so it is freed on every exit, a throwing pass included.
  const PixWorld work = UnclearedImageLike(mDest);
  Host* host = GetHost();
  ConvertRGBtoYIQ(host, mSource, work);
  RenderBlur(work, mDest, false);
  RestoreUnblurredYIQ(host, mParams.mChannel, work, mDest);
  ConvertYIQtoRGB(host, mDest, mDest);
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

bool RestoreUnblurredYIQ(Host* host, int32_t channel, const PixWorld& work, const PixWorld& dest) {
  bool y = false, i = false, q = false;
  switch (channel) {
    case kLuminance: i = q = true; break;
    case kChroma: y = true; break;
    case kInPhase: y = q = true; break;
    case kQuadrature: y = i = true; break;
    default: return false;
  }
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
