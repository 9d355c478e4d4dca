#include "shell/FilterShell.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "shell/ShellHooks.h"
#include "platform/dialogs/HostSuiteUi.h"
#include "platform/pictures/StResPicture.h"
#include "shell/common/EffectOptions.h"
#include "shell/common/HostIdentification.h"
#include "shell/common/SuiteHandle.h"
#include "shell/host/AEHost.h"
#include "params/geometry/Matrix4.h"
#include "shell/params/ShellParamState.h"
#include "sync/StaticList.h"

namespace {

constexpr PF_OutFlags kShellOutFlags = PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING | PF_OutFlag_CUSTOM_UI |
                                       PF_OutFlag_SEND_UPDATE_PARAMS_UI;
constexpr PF_OutFlags2 kShellOutFlags2 = PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG |
                                         PF_OutFlag2_REVEALS_ZERO_ALPHA | PF_OutFlag2_SUPPORTS_SMART_RENDER |
                                         PF_OutFlag2_PPRO_DO_NOT_CLONE_SEQUENCE_DATA_FOR_RENDER;
constexpr size_t kAboutBufferSize = 264;

// Commands whose layer size and field timing come from the call's records.
bool IsTimedCommand(PF_Cmd cmd) {
  switch (cmd) {
    case PF_Cmd_SEQUENCE_SETUP:
    case PF_Cmd_SEQUENCE_RESETUP:
    case PF_Cmd_FRAME_SETUP:
    case PF_Cmd_RENDER:
    case PF_Cmd_USER_CHANGED_PARAM:
    case PF_Cmd_EVENT:
    case PF_Cmd_SMART_PRE_RENDER:
    case PF_Cmd_SMART_RENDER: return true;
    default: return false;
  }
}

// New context, activate, deactivate and close context: no controls are prepared for them.
bool IsContextEvent(PF_EventType type) {
  return type == PF_Event_NEW_CONTEXT || type == PF_Event_ACTIVATE || type == PF_Event_DEACTIVATE ||
         type == PF_Event_CLOSE_CONTEXT;
}

// Host records may hold any ratio: sizes are computed in double precision, truncated and
// kept within the 32-bit range instead of overflowing the conversion.
long ToLayerSize(double value) {
  if (!(value > -2147483648.0)) return value != value ? 0 : -2147483647L - 1;
  if (value > 2147483647.0) return 2147483647L;
  return static_cast<long>(value);
}

long TimeStep(const PF_InData* in) {
  if (in == nullptr || in->time_step == 0) return 1;
  return in->time_step;
}

}  // namespace

PF_Err SmartFXHelper::SmartPreRender(PF_PreRenderExtra* extra) {
  const auto negotiate = GetShellHooks().smartPreRender;
  return negotiate != nullptr ? negotiate(*mShell, extra) : 0;
}
bool SmartFXHelper::UseLazySmartFxMode() { return mShell->IsSmartFx(); }

FilterShell::FilterShell() : SmartFXHelper(this) {}

FilterShell::~FilterShell() {
  // Whatever the host's out record holds, the handle locked at initialisation is unlocked.
  while (mSequenceLockCount > 0) UnlockSequenceDataHandle();
  SetDownDrawContext();
  mHost = nullptr;
}

void FilterShell::Initialize(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                             PF_LayerDef* output, void* extra) {
  mCommand = cmd;
  mCommandThread = std::this_thread::get_id();
  mInData = in;
  mOutData = out;
  mParams = params;
  mOutput = output;
  mExtra = extra;

  const AEHostType host = GetHostType(in);
  mIsGenerator = host == kHostFinalCut && CountPluginResources(AESDK_FOURCC('K', 'G', 'G', 'F')) > 0;

  mLayerWidth = 0;
  mLayerHeight = 0;
  if (in != nullptr) {
    if (IsTimedCommand(cmd)) {
      const bool qualifies = host == kHostPremiere ? (cmd != PF_Cmd_FRAME_SETUP && cmd != PF_Cmd_RENDER)
                                                   : host != kHostFinalCut;
      if (in->downsample_x.den != 0 && in->downsample_y.den != 0 && qualifies) {
        mLayerWidth = ToLayerSize(static_cast<double>(in->width) * in->downsample_x.num / in->downsample_x.den);
        mLayerHeight = ToLayerSize(static_cast<double>(in->height) * in->downsample_y.num / in->downsample_y.den);
      } else if (params != nullptr && params[0] != nullptr) {
        mLayerWidth = params[0]->u.ld.width;
        mLayerHeight = params[0]->u.ld.height;
      }
    } else if (cmd != PF_Cmd_UPDATE_PARAMS_UI && cmd != PF_Cmd_ARBITRARY_CALLBACK && cmd != PF_Cmd_PARAMS_SETUP) {
      mLayerWidth = in->width;
      mLayerHeight = in->height;
    }
    if (IsRunningPRMCS4() && cmd == PF_Cmd_EVENT) {
      int xNum = 1, yNum = 1;
      unsigned xDen = 1, yDen = 1;
      GetDownsampleRatios(&xNum, &xDen, &yNum, &yDen);
      // A zero numerator would divide by zero: the correction is skipped.
      if (xNum != 0) mLayerWidth = ToLayerSize(mLayerWidth / (static_cast<double>(xNum) / xDen) + 0.5);
      if (yNum != 0) mLayerHeight = ToLayerSize(mLayerHeight / (static_cast<double>(yNum) / yDen) + 0.5);
    }

    if (IsTimedCommand(cmd)) {
      double localStep = in->local_time_step;
      if (IsRunningPRM() && in->field != 0) localStep *= 2;
      const double step = static_cast<double>(TimeStep(in));
      mHalfRate = std::fabs(localStep / step - 2.0) < 0.01;
      if (mHalfRate) {
        mFrameDuration = in->time_scale != 0 ? static_cast<float>(step / in->time_scale) : -1.0f;
        mFieldParity = (static_cast<long>(in->current_time / step) & 1) != 0;
      }
    }
  }

  switch (cmd) {
    case PF_Cmd_SEQUENCE_SETUP:
    case PF_Cmd_SEQUENCE_RESETUP:
    case PF_Cmd_SEQUENCE_FLATTEN:
    case PF_Cmd_SEQUENCE_SETDOWN:
    case PF_Cmd_ARBITRARY_CALLBACK: break;
    default: LockSequenceDataHandle(); break;
  }

  mErrorStatus = 0;
  if (in != nullptr) SetControlHostID(in->appl_id);
}

void FilterShell::RecordOutcome(int32_t result) {
  if (mErrorStatus == 0 && (result & 0xFFFF) != 0) mErrorStatus = static_cast<int16_t>(result);
}

void FilterShell::Execute() {
  PF_InData* in = mInData;
  PF_OutData* out = mOutData;
  const bool versionAbove11 = in != nullptr && in->version.major > 11;
  if (xIsRunningMotion() && out != nullptr) {
    out->out_flags = GetMyOutFlags() | kShellOutFlags;
    if (versionAbove11) out->out_flags2 = GetOutFlags2() | kShellOutFlags2;
  }
  switch (mCommand) {
    case PF_Cmd_ABOUT: {
      char text[kAboutBufferSize] = {0};
      const PF_Err err = About(text);
      if (err != 0) {
        RecordOutcome(err);
      } else if (out != nullptr) {
        // Bounded to the host's message field, whatever the filter wrote.
        text[kAboutBufferSize - 1] = 0;
        std::snprintf(out->return_msg, sizeof out->return_msg, "%s\r", text);
      }
      break;
    }
    case PF_Cmd_GLOBAL_SETUP:
      RecordOutcome(GlobalSetup());
      SetHostType(kHostUnknown);
      break;
    case PF_Cmd_GLOBAL_SETDOWN: RecordOutcome(GlobalSetdown()); break;
    case PF_Cmd_PARAMS_SETUP:
      RecordOutcome(GetShellHooks().paramsSetup != nullptr ? GetShellHooks().paramsSetup(*this) : 0);
      if (in != nullptr && in->version.major == 4) RunSupervision();
      SetHostType(kHostUnknown);
      break;
    case PF_Cmd_SEQUENCE_SETUP:
    case PF_Cmd_SEQUENCE_RESETUP:
    case PF_Cmd_SEQUENCE_FLATTEN:
    case PF_Cmd_SEQUENCE_SETDOWN:
      if (GetShellHooks().sequenceCommand != nullptr) RecordOutcome(GetShellHooks().sequenceCommand(*this, mCommand));
      break;
    case PF_Cmd_DO_DIALOG: RecordOutcome(HandleDoDialog()); break;
    case PF_Cmd_FRAME_SETUP: RecordOutcome(DoFrameSetup()); break;
    case PF_Cmd_RENDER:
    case PF_Cmd_SMART_RENDER:
      if (GetShellHooks().render != nullptr) RecordOutcome(GetShellHooks().render(*this));
      break;
    case PF_Cmd_FRAME_SETDOWN:
      if (!IsRunningFCP() && HasFrameSetup()) RecordOutcome(FrameSetdown(out != nullptr ? out->frame_data : nullptr));
      break;
    case PF_Cmd_USER_CHANGED_PARAM:
      ConvertLegacySequenceData();
      RunSupervision();
      if (!DoHandleSupervisorChangeControls()) ResyncNativeUIPopupMenuToArbData();
      break;
    case PF_Cmd_UPDATE_PARAMS_UI: RunSupervision(); break;
    case PF_Cmd_EVENT: {
      PF_EventExtra* event = GetEventExtra();
      if (mParams != nullptr && event != nullptr && event->e_type == PF_Event_DO_CLICK) ConvertLegacySequenceData();
      if (event != nullptr && (xIsRunningAE5() || IsRunningPRM())) {
        const PF_Err err = DoHandleCompWindowEvent();
        if (err != 0) {
          RecordOutcome(err);
          break;
        }
      }
      RecordOutcome(HandleFilterEvent());
      break;
    }
    case PF_Cmd_ARBITRARY_CALLBACK:
      if (GetShellHooks().arbitraryCallback != nullptr) RecordOutcome(GetShellHooks().arbitraryCallback(*this));
      break;
    case PF_Cmd_SMART_PRE_RENDER: RecordOutcome(SmartPreRender(GetPreRenderExtra())); break;
    case PF_Cmd_PRIVATE_1000:
      mHost = nullptr;
      RecordOutcome(PF_Err_PRIVATE_COMMAND);
      break;
    default: break;
  }
}

PF_Err FilterShell::GlobalSetup() {
  PF_OutData* out = mOutData;
  if (out != nullptr) {
    out->my_version = GetMyVersion();
    if (!xIsRunningMotion()) {
      out->out_flags = GetMyOutFlags() | kShellOutFlags;
      if (mInData != nullptr && mInData->version.major > 11) out->out_flags2 = GetOutFlags2() | kShellOutFlags2;
    }
  }
  PF_Err result = 0;
  if (mInData != nullptr && mInData->pica_basicP != nullptr) {
    StSuite utility(mInData, kAEGPUtilitySuite, kAEGPUtilitySuiteVersion5);
    if (const auto* suite = utility.Get<AEGP_UtilitySuite5>(); suite != nullptr && suite->RegisterWithAEGP != nullptr) {
      AEGP_PluginID id = 0;
      result = suite->RegisterWithAEGP(nullptr, GetFilterName(), &id);
      SetAEGPPluginID(id);
    }
  }
  // Counted only once the setup succeeded: a failed setup gets no setdown, and a count left
  // raised would keep worker threads alive after unload.
  if ((result & 0xFFFF) == 0) {
    KRV6_AE::StaticList::Increment();
    StResPicture::CreateCache();  // a setup after a setdown gets its picture cache back
    // A host program that offers its own panels gets the suite's panels.
    if (mInData != nullptr) UseHostSuiteUi(mInData->pica_basicP);
  }
  return result;
}

PF_Err FilterShell::GlobalSetdown() {
  DropHostSuiteUi();
  StResPicture::DisposeCache();
  KRV6_AE::StaticList::Decrement();
  return 0;
}

PF_Err FilterShell::DoFrameSetup() {
  if (IsRunningFCP()) return 0;
  FrameSetupData data;
  if (mParams != nullptr && mParams[0] != nullptr) {
    data.width = mParams[0]->u.ld.width;
    data.height = mParams[0]->u.ld.height;
  }
  AEHost host(this);
  StInstallHost install(*this, &host);
  if (HasFrameSetup()) {
    if (GetShellHooks().prepareParams != nullptr) {
      if (const PF_Err err = GetShellHooks().prepareParams(*this); err != 0) return err;
    }
    if (IsTrackingOnTheFly()) return 0;
    if (const PF_Err err = FrameSetup(data); err != 0) return err;
  }
  if (mOutData != nullptr) {
    mOutData->width = data.width;
    mOutData->height = data.height;
    mOutData->origin.h = data.originX;
    mOutData->origin.v = data.originY;
    mOutData->frame_data = static_cast<PF_Handle>(data.frameData);
  }
  return 0;
}

PF_Err FilterShell::FrameSetupInit() {
  if (!(xIsRunningAE5() || IsRunningPRM() || xIsRunningCombustion())) return 0;
  if (GetShellHooks().prepareParams != nullptr) return GetShellHooks().prepareParams(*this);
  return 0;
}

PF_Err FilterShell::HandleDoDialog() {
  AEHost host(this);
  StInstallHost install(*this, &host);
  return DoDialog();
}

PF_Err FilterShell::DoDialog() {
  bool multiProcessing = true;
  if (GetShellHooks().runOptionsDialog != nullptr && GetShellHooks().runOptionsDialog(multiProcessing) == 1) {
    SetNamedOptionBool("MP_On", multiProcessing);
    SetNamedOptionBool("GL_On", true);
  }
  return 0;
}

PF_Err FilterShell::DoGLDialog() { return FilterShell::DoDialog(); }

bool FilterShell::DoHandleSupervisorChangeControls() {
  AEHost host(this);
  StInstallHost install(*this, &host);
  return HandleSupervisorChangeControls();
}

PF_Err FilterShell::HandleFilterEvent() {
  PF_EventExtra* event = GetEventExtra();
  if (event == nullptr || event->contextH == nullptr || event->contextH->w_type != PF_Window_EFFECT) return 0;
  mEventParamIndex = event->effect_win.index;
  const bool prepares = !IsContextEvent(event->e_type);
  if (mEventParamIndex != 0) {
    AEHost host(this);
    StInstallHost install(*this, &host);
    if (prepares) PrepareForEvent();
    if (GetShellHooks().controlEvent != nullptr) {
      if (const PF_Err err = GetShellHooks().controlEvent(*this, mEventParamIndex); err != 0) return err;
    }
  }
  if ((event->evt_in_flags & PF_EI_DONT_DRAW) != 0 || !HasFilterWindowEventHandling()) return 0;
  AEHost host(this);
  StInstallHost install(*this, &host);
  if (prepares) PrepareForEvent();
  return HandleFilterWindowEvent(event);
}

PF_Err FilterShell::DoHandleCompWindowEvent() {
  PF_EventExtra* event = GetEventExtra();
  if (event == nullptr || event->contextH == nullptr || event->contextH->w_type != PF_Window_COMP) return 0;
  AEHost host(this);
  StInstallHost install(*this, &host);
  if (IsContextEvent(event->e_type)) return 0;
  PrepareForEvent();
  return HandleCompWindowEventWrapper(event);
}

void FilterShell::PrepareForEvent() {
  if (GetShellHooks().prepareEvent != nullptr) GetShellHooks().prepareEvent(*this);
}

PF_Err FilterShell::RunSupervision() {
  if (GetShellHooks().handleSupervisorControls == nullptr) return 0;
  return GetShellHooks().handleSupervisorControls(*this);
}

bool FilterShell::GetFieldRendering() {
  if (mHost != nullptr) return mHost->GetFieldRendering();
  AEHost host(this);
  return host.GetFieldRendering();
}

int FilterShell::GetQuality() { return mInData != nullptr && mInData->quality == PF_Quality_LO ? 1 : 2; }

bool FilterShell::SaveSpecialPresetParam(ControlData*, Stream&, PresetError& error) {
  ClearPresetError(error);
  return false;
}

bool FilterShell::LoadSpecialPresetParam(ControlData*, Stream&, PresetError& error) {
  ClearPresetError(error);
  return false;
}

bool FilterShell::AreWeInTVQ() { return xIsRunningTVQ(); }

EffectOptions& FilterShell::GetEffectOptions() {
  if (!mEffectOptions) mEffectOptions = std::make_unique<EffectOptions>();
  return *mEffectOptions;
}

void FilterShell::LockSequenceDataHandle() {
  if (mInData != nullptr) LockSequenceDataHandle(mInData->sequence_data);
}

void FilterShell::LockSequenceDataHandle(PF_Handle handle) {
  if (handle == nullptr) return;
  if (mLockedSequenceHandle != nullptr && mLockedSequenceHandle != handle) return;
  LockShellHandle(mInData, handle);
  mLockedSequenceHandle = handle;
  mSequenceRecordCurrent = true;
  ++mSequenceLockCount;
}

void FilterShell::UnlockSequenceDataHandle() {
  mSequenceRecordCurrent = false;
  if (mSequenceLockCount <= 0 || mLockedSequenceHandle == nullptr) return;
  UnlockShellHandle(mInData, mLockedSequenceHandle);
  if (--mSequenceLockCount == 0) mLockedSequenceHandle = nullptr;
}
