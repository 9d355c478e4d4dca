// Error status, rerender, draw context, progress, messages and host queries of the filter
// object.
#include <cstring>

#include "platform/strings/PStrings.h"
#include "platform/strings/StringLists.h"
#include "shell/FilterShell.h"
#include "shell/Alerts.h"
#include "shell/ShellHooks.h"
#include "host/AlertSink.h"
#include "shell/common/HostIdentification.h"
#include "shell/common/NamedOptions.h"
#include "shell/common/SuiteHandle.h"
#include "shell/host/AEHost.h"

namespace {

// Message n of the alert list as a C string of at most 255 characters; empty when missing.
std::string AlertText(short message, short bufferSize = 256) {
  unsigned char text[256];
  if (!GetString(kErrorStringsList, message, text, bufferSize)) return {};
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void PutMessage(PF_OutData* out, const std::string& text) {
  if (out == nullptr) return;
  const size_t length = std::min(text.size(), sizeof out->return_msg - 1);
  std::memcpy(out->return_msg, text.data(), length);
  out->return_msg[length] = 0;
  out->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
}

}  // namespace

short FilterShell::SetErrorStatus(short code) {
  if (code != 0) mErrorStatus = code;
  return code;
}

void FilterShell::ForceRerender(bool on) {
  if (mOutData == nullptr) return;
  if (on) {
    mOutData->out_flags |= PF_OutFlag_FORCE_RERENDER;
  } else {
    mOutData->out_flags &= ~PF_OutFlag_FORCE_RERENDER;
  }
}

void FilterShell::SetupDrawContext() {
  if (GetShellHooks().createDrawContext != nullptr) mDrawContext = GetShellHooks().createDrawContext(*this, GetEventExtra());
}

void FilterShell::SetDownDrawContext() {
  if (mDrawContext != nullptr && GetShellHooks().deleteDrawContext != nullptr) {
    GetShellHooks().deleteDrawContext(mDrawContext);
  }
  mDrawContext = nullptr;
}

short FilterShell::ProgressReport(int current, int total, bool latch) {
  if (mCommand != PF_Cmd_RENDER && mCommand != PF_Cmd_SMART_RENDER) return 0;
  if (mInData == nullptr) return 0;
  if (!OnCommandThread()) {
    // A host takes its callbacks on the thread of its command only. The command thread polls
    // the host while it waits on the jobs and marks the queue interrupted when told to stop.
    return mHostSaidStop.load() || JobQueueInterrupted() ? PF_Interrupt_CANCEL : 0;
  }
  PF_Err answer = 0;
  if (JobQueueHasOutstandingJobs() || total == 0) {
    if (mInData->inter.abort != nullptr) answer = mInData->inter.abort(mInData->effect_ref);
  } else if (mInData->inter.progress != nullptr) {
    answer = mInData->inter.progress(mInData->effect_ref, current, total);
  }
  if (answer == 0) return 0;
  mHostSaidStop.store(true);
  if (latch) SetErrorStatus(PF_Interrupt_CANCEL);
  return PF_Interrupt_CANCEL;
}

void FilterShell::HandleFilterError(PF_OutData* out, short message) {
  PutMessage(out, AlertText(message));
  if (mCommand == PF_Cmd_RENDER && GetShellHooks().renderErrorFrame != nullptr) {
    GetShellHooks().renderErrorFrame(*this, message);
  }
}

short FilterShell::ErrorMessage(const char* text, short message) {
  PutMessage(mOutData, text != nullptr ? std::string(text) : std::string());
  return message;
}

void FilterShell::PostAlert(short message) { PutMessage(mOutData, AlertText(message)); }


void PostShellMessage(PF_OutData* out, short message) { PutMessage(out, AlertText(message)); }

void DoPostAlert(short message) {
  const std::string text = AlertText(message, 257);
  ShowAlert(text);
}

void PostStringAlert(const char* text) {
  unsigned char pascal[256];
  c2pstrcpy(pascal, text != nullptr ? text : "");
  std::string s;
  P2CString(pascal, s);
  ShowAlert(s);
}

const char* FilterShell::GetMyFilterName() {
  if (mFilterName.empty()) {
    unsigned char name[65];
    if (GetString(kFilterNameStringsList, static_cast<short>(GetFilterNameStringID()), name, 65)) {
      mFilterName.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    }
  }
  return mFilterName.c_str();
}

const char* FilterShell::GetOFXMatchName() {
  if (mOFXMatchName.empty()) {
    if (const char* match = GetPluginMatchName(); match != nullptr) {
      mOFXMatchName = match;
      for (char& c : mOFXMatchName) {
        if (c == ' ' || c == '-') c = '_';
      }
    }
  }
  return mOFXMatchName.c_str();
}

AEHostType FilterShell::GetAEHostType() const { return GetHostType(mInData); }

bool FilterShell::GetDownsampleRatios(int* xNum, unsigned* xDen, int* yNum, unsigned* yDen) const {
  if (mInData != nullptr && mInData->downsample_x.den != 0 && mInData->downsample_y.den != 0) {
    *xNum = mInData->downsample_x.num;
    *xDen = mInData->downsample_x.den;
    *yNum = mInData->downsample_y.num;
    *yDen = mInData->downsample_y.den;
    return true;
  }
  *xNum = *yNum = 1;
  *xDen = *yDen = 1;
  return false;
}

float FilterShell::GetDownsampleX() const {
  int xNum, yNum;
  unsigned xDen, yDen;
  GetDownsampleRatios(&xNum, &xDen, &yNum, &yDen);
  return static_cast<float>(xNum) / static_cast<float>(xDen);
}

float FilterShell::GetDownsampleY() const {
  int xNum, yNum;
  unsigned xDen, yDen;
  GetDownsampleRatios(&xNum, &xDen, &yNum, &yDen);
  return static_cast<float>(yNum) / static_cast<float>(yDen);
}

float FilterShell::GetPixelAspect() const {
  if (mSquarePixels || mInData == nullptr || mInData->pixel_aspect_ratio.den == 0) return 1.0f;
  return static_cast<float>(mInData->pixel_aspect_ratio.num) / static_cast<float>(mInData->pixel_aspect_ratio.den);
}

long FilterShell::FullResPixelWidth() const {
  if (mInData == nullptr) return 0;
  if (IsRunningPRMCS4() && mCommand == PF_Cmd_EVENT) {
    const float ratio = GetDownsampleX();
    if (ratio != 0.0f) return static_cast<long>(mInData->width / ratio + 0.5f);
  }
  return mInData->width;
}

long FilterShell::FullResPixelHeight(bool fields) const {
  if (mInData == nullptr) return 0;
  long height = mInData->height;
  if (fields && mInData->field != PF_Field_FRAME) height *= 2;
  if (IsRunningPRMCS4() && mCommand == PF_Cmd_EVENT) {
    const float ratio = GetDownsampleY();
    if (ratio != 0.0f) return static_cast<long>(height / ratio + 0.5f);
  }
  return height;
}

bool FilterShell::HostSupportsErrorCodesGracefully() const { return ::HostSupportsErrorCodesGracefully(); }

void FilterShell::StartUndoGroup(const char* name) {
  if (!xIsRunningAE5()) return;
  StSuite utility(mInData, kAEGPUtilitySuite, kAEGPUtilitySuiteVersion5);
  if (const auto* suite = utility.Get<AEGP_UtilitySuite5>(); suite != nullptr && suite->StartUndoGroup != nullptr) {
    suite->StartUndoGroup(name);
  }
}

void FilterShell::EndUndoGroup() {
  if (!xIsRunningAE5()) return;
  StSuite utility(mInData, kAEGPUtilitySuite, kAEGPUtilitySuiteVersion5);
  if (const auto* suite = utility.Get<AEGP_UtilitySuite5>(); suite != nullptr && suite->EndUndoGroup != nullptr) {
    suite->EndUndoGroup();
  }
}

bool FilterShell::ValuesLimitedToSliderRange() const { return IsRunningFCP(); }

void FilterShell::GetHostVersionDetails(HostVersionInfo& info) const { ::GetHostVersionDetails(mInData, info); }
bool FilterShell::HostSupportsHostMotionBlur() { return ::HostSupportsHostMotionBlur(); }

bool FilterShell::GetNamedOptionBool(const char* key) { return ::GetNamedOptionBool(key); }
bool FilterShell::SetNamedOptionBool(const char* key, bool value) { return ::SetNamedOptionBool(key, value); }
