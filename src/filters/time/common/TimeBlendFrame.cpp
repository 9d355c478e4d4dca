/*
 * Supplies the shared steps for filters that carry an image buffer from one frame to the next. A
 * derived filter can end early on the alert or a failed StartRender, use BufferFits to choose
 * between RestartBuffer and Transfer, and close with FinishRender. The buffer is passed in by the
 * caller; this class keeps no pointer to it.
 */
#include "filters/time/common/TimeBlendFrame.h"

#include "filters/time/timeblend/TimeBlendParams.h"
#include "filters/time/timeblend/TimeBlendRenderer.h"
#include "image/PixWorld.h"
#include "pixelops/maputil/PixMapMix.h"
#include "shell/common/HostIdentification.h"
#include "shell/render/RenderAlert.h"

namespace {

// The alert of list 420 that names Premiere Pro CS3, over the source dimmed to 160 of 256.
constexpr unsigned kPremiereCS3Alert = 111;
constexpr float kAlertOpacity = 160.0f;

}  // namespace

TimeBlendFrame::TimeBlendFrame(int32_t filterId, std::span<const AEParamInfo> table)
    : TimeFamilyFilter(filterId, table) {}

TimeBlendFrame::~TimeBlendFrame() = default;

bool TimeBlendFrame::ShowsPremiereCS3Alert(const PixWorld& source, const PixWorld& dest) {
  if (!IsRunningPRMCS3() || IsRunningPRMCS4()) return false;
  source.CopyTo(dest);
  RenderAlert(source, dest, kAlertOpacity, kPremiereCS3Alert, false, 0, 0);
  return true;
}

bool TimeBlendFrame::StartRender(const PixWorld& source, const PixWorld& dest, PF_Err& result) {
  // Set first so that both stop exits report it. On a true return it still holds kStopped, so the
  // caller must not take it for the render's outcome.
  result = kStopped;
  if (StopRequested()) return false;
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) {
    result = PF_Err(GetErrorStatus());
    return false;
  }
  return !StopRequested();
}

bool TimeBlendFrame::BufferFits(const PixWorld* buffer, const PixWorld& source) const {
  // At time 0 even a matching buffer is refused.
  return buffer != nullptr && Now() > 0 && buffer->GetWidth() == source.GetWidth() &&
         buffer->GetHeight() == source.GetHeight() && buffer->ImageBitDepth() == source.ImageBitDepth();
}

void TimeBlendFrame::RestartBuffer(const PixWorld& source, PixWorld& buffer) {
  AllocateLike(source, buffer);
  source.CopyTo(buffer);
}

void TimeBlendFrame::Transfer(const PixWorld& source, const PixWorld& dest, PixWorld& buffer) {
  const float p = timeblend::LimitedOpacity(GetParamFloat(timefamily::kBufferOpacityID));
  if (GetOption(timefamily::kBufferTransferID) == timeblend::kBlendWithOriginal) {
    // An opacity of 0.25 passes a weight of 192 out of 256. The mix lands in buffer first, so dest
    // is copied from it afterwards.
    MixPixMapsAlphaAware(source, buffer, (1.0f - p) * 256.0f);
    buffer.CopyTo(dest);
    return;
  }
  TimeBlendParams params(*this, dest);
  params.mBuffer = &buffer;
  TimeBlendRenderer renderer(GetHost(), KeyFrameForRender(), source, dest, params);
  renderer.Render();
}

PF_Err TimeBlendFrame::FinishRender(const PixWorld& source, const PixWorld& dest) {
  // The mix is skipped on a stop, but the error status is returned either way.
  if (!StopRequested()) MixTowardSource(source, dest, MixWithOriginalAmount(), MixKind::kAlphaAware, true);
  return PF_Err(GetErrorStatus());
}

bool TimeBlendFrame::ClearBufferAsked() {
  if (GetCommand() != PF_Cmd_USER_CHANGED_PARAM || !IsParameterChecked(timefamily::kClearBufferID)) return false;
  // Unticking the box here keeps the next parameter change from asking for another clear.
  StoreCheckboxParamValue(timefamily::kClearBufferID, false);
  return true;
}
