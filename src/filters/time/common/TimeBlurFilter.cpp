/*
 * Averages the filter's own input layer, checked out at several times, into one blurred frame.
 * BlendFrames runs one renderer pass per frame over a shared KRVTimeBlurParams, then a normalising
 * pass, then the mix with the source. RenderSingleFrame copies one checked-out frame instead, and
 * PassSourceForCompensate answers with the source and a message. Both checkout paths turn host
 * time into frames with CheckoutFrames and test the frame with SanityCheckLayer before its pixels
 * are read.
 */
#include "filters/time/common/TimeBlurFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/common/SharedParamIds.h"
#include "filters/time/timeblur/KRVTimeBlurParams.h"
#include "filters/time/timeblur/KRVTimeBlurRenderer.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "shell/layers/ShellLayer.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace {

constexpr int kInputLayer = 0;

}  // namespace

TimeBlurFilter::TimeBlurFilter(int32_t filterId, std::span<const AEParamInfo> table) : TimeFamilyFilter(filterId, table) {}

TimeBlurFilter::~TimeBlurFilter() = default;

void TimeBlurFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 middle{0.5f, 0.5f};
  container.AddXYMasterOverlay(int(Identity().redHandleID), kOverlayColorRed, 15.0f, -1, middle);
  container.AddXYMasterOverlay(int(Identity().blueHandleID), kOverlayColorBlue, -15.0f, -1, middle);
}

bool TimeBlurFilter::SanityCheckLayer(ShellLayer* layer, const PixWorld& dest) {
  // The status is tested first, so a failed checkout throws the shell's own code and not the one
  // for a missing layer. A size that differs is not thrown: the callers turn the false answer into
  // their error result.
  if (const int32_t status = GetErrorStatus(); status != 0) throw int(status);
  if (layer == nullptr) throw int(PF_Err_OUT_OF_MEMORY);
  const PixWorld& world = layer->World();
  return world.GetWidth() == dest.GetWidth() && world.GetHeight() == dest.GetHeight();
}

float TimeBlurFilter::CheckoutFrames(int32_t time, long step) {
  if (step == 0) return float(time);
  float frames = float(time) / float(step);
  const double target = double(time);
  // With time 1 and step 3 the quotient is about 0.33333334, and times 3 that lies just above 1,
  // so ceil gives 2. One move down gives about 0.33333331, whose product rounds up to 1, and the
  // loop ends. A negative step reverses the direction of the move. At most four moves are made.
  for (int i = 0; i < 4; ++i) {
    const double landed = std::ceil(double(frames) * double(step));
    if (landed > target) {
      frames = std::nextafter(frames, step > 0 ? -INFINITY : INFINITY);
    } else if (landed <= target - 1.0) {
      frames = std::nextafter(frames, step > 0 ? INFINITY : -INFINITY);
    } else {
      break;
    }
  }
  return frames;
}

PF_Err TimeBlurFilter::PassSourceForCompensate(const PixWorld& source, const PixWorld& dest) {
  if (PF_OutData* out = GetOutData()) {
    // The copy is cut to leave room for the terminating zero in the host's fixed-size message
    // field.
    const size_t length = std::min(std::strlen(kCompensateMessage), sizeof out->return_msg - 1);
    std::memcpy(out->return_msg, kCompensateMessage, length);
    out->return_msg[length] = 0;
  }
  source.CopyTo(dest);
  return 0;
}

PF_Err TimeBlurFilter::RenderSingleFrame(const PixWorld& dest, int32_t checkoutStep) {
  ShellLayer layer(this, kInputLayer, short(dest.GetHeight()), short(dest.GetWidth()),
                   CheckoutFrames(Now(), GetTimeStep(true)), false, false, checkoutStep, ShellLayer::kLayerEndDefault,
                   false);
  if (!SanityCheckLayer(&layer, dest)) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  layer.World().CopyTo(dest);
  return 0;
}

PF_Err TimeBlurFilter::BlendFrames(const PixWorld& source, const PixWorld& dest, std::span<const Frame> frames,
                                   int32_t checkoutStep) {
  Host* host = GetHost();
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  // Frees the buffer on every way out, a thrown error included.
  KRVTimeBlurParams params(*this, dest);
  params.mCount = int32_t(frames.size());
  params.AllocateBuffer(dest);
  const long step = GetTimeStep(true);
  for (size_t j = 0; j < frames.size(); ++j) {
    // The first pass sets the buffer and the later ones add to it, so the order of the passes
    // matters and the buffer needs no clearing beforehand.
    params.mMode = j == 0 ? timeblur::kModeSet : timeblur::kModeAdd;
    params.mWeight = frames[j].weight;
    {
      // One checked-out frame at a time, given back before the next.
      ShellLayer layer(this, kInputLayer, short(dest.GetHeight()), short(dest.GetWidth()),
                       CheckoutFrames(frames[j].time, step), false, false, checkoutStep,
                       ShellLayer::kLayerEndDefault, false);
      if (!SanityCheckLayer(&layer, dest)) return PF_Err_INTERNAL_STRUCT_DAMAGED;
      KRVTimeBlurRenderer renderer(host, keyFrame, layer.World(), dest, params);
      renderer.Render();
    }
    // Stopping here leaves before the normalising pass, so dest does not hold a finished average.
    if (host != nullptr && host->ProgressReport(int(j), int(frames.size()), true)) return kStopped;
  }
  params.mMode = timeblur::kModeNormalise;
  {
    KRVTimeBlurRenderer renderer(host, keyFrame, source, dest, params);
    renderer.Render();
  }
  // The mix needs the normalised average in dest, so it comes last; a stop during the normalising
  // pass skips it.
  if (!StopRequested()) MixTowardSource(source, dest, MixWithOriginalAmount(), MixKind::kAlphaAware, true);
  return PF_Err(GetErrorStatus());
}
