/*
 * Keeps a filter instance's external audio file, saves and loads it with the project, and decides
 * which Beat Reactor controls are enabled. The file descriptor normally lives in the shell's
 * sequence slot; RestoreAudioSequenceData finds or creates it, and reading, writing and the button
 * texts go through that method, so none of them depends on an earlier setup call. The Audio...
 * overrides forward to the plainly named methods. The enabling code is separate: it works only
 * from the current control values and the host's abilities.
 */
#include "reactor/SupportsAudioReactor.h"

#include "platform/streams/Stream.h"
#include "platform/streams/StreamErrors.h"
#include "reactor/AudioReactorSeqData.h"
#include "reactor/ExternalFileManagerBase.h"
#include "reactor/ReactorParamIds.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/layers/ShellLayer.h"
#include "shell/sequence/SequenceDataAccess.h"

using namespace GEN2;

// The graph values are an array, hence delete[]; copying is disabled in the class, so no second
// object frees them. A descriptor kept in mUnstoredDescriptor is released by its unique_ptr.
SupportsAudioReactor::~SupportsAudioReactor() {
  delete[] mGraphValues;
  mGraphValues = nullptr;
}

// Looks in the shell's slot first, then at the descriptor kept here, and creates one only when
// both are empty. The caller gets a borrowed pointer, which FreeSequenceData invalidates if it
// came from the slot.
FileDescriptor* SupportsAudioReactor::RestoreAudioSequenceData(FilterShell& shell) {
  if (AudioReactorSeqData* stored = GetAudioReactorSequenceData(shell)) return stored;
  if (mUnstoredDescriptor) return mUnstoredDescriptor.get();
  auto created = std::make_unique<AudioReactorSeqData>();
  SetAudioReactorSequenceData(shell, created.get());
  // Reading the slot back shows whether the store took effect. Only then is ownership released to
  // the slot, where FreeSequenceData later deletes it; releasing without this check would leak the
  // object when nothing was stored.
  if (GetAudioReactorSequenceData(shell) == created.get()) return created.release();
  // No locked record took it: it belongs to this filter object.
  mUnstoredDescriptor = std::move(created);
  return mUnstoredDescriptor.get();
}

void SupportsAudioReactor::SequenceSetup(FilterShell& shell) { RestoreAudioSequenceData(shell); }

void SupportsAudioReactor::SequenceSetdown(FilterShell& shell) {
  AudioReactor::ClearWholeCache();
  FreeSequenceData(shell);
}

// Fetches the pointer before emptying the slot and deletes it last, so the slot does not hold a
// dangling pointer. An empty slot is harmless, as deleting null does nothing. A descriptor kept in
// mUnstoredDescriptor is not touched.
void SupportsAudioReactor::FreeSequenceData(FilterShell& shell) {
  AudioReactorSeqData* stored = GetAudioReactorSequenceData(shell);
  SetAudioReactorSequenceData(shell, nullptr);
  delete stored;
}

// The flag tells Read whether a descriptor follows, so the order and widths here must match Read
// exactly. An invalid descriptor is written as no file.
void SupportsAudioReactor::Write(Stream& stream, FilterShell& shell) {
  const FileDescriptor* file = RestoreAudioSequenceData(shell);
  const bool hasFile = file->IsValid();
  stream << kRecordVersion << kRecordMarker << (hasFile ? kRecordHasFile : int32_t{0});
  if (hasFile) stream << *file;
  stream << kRecordMarker;
}

void SupportsAudioReactor::Read(Stream& stream, FilterShell& shell) {
  FileDescriptor* file = RestoreAudioSequenceData(shell);
  // Cleared before anything is read, so an early return or a record without a file does not leave
  // the previous file in place.
  file->Clear();
  int32_t version = 0;
  stream >> version;
  if (version != kRecordVersion) {
    // Both reports are needed: the flag records the reason on the shell, while the stream error
    // tells the caller, since AudioRead returns 0 regardless.
    SetBackwardsCompatibilityErrorFlag(shell, kCompatibilityUnreadableVersion);
    stream.SetError(kIOErr);
    return;
  }
  uint32_t marker = 0;
  int32_t flag = 0;
  stream >> marker >> flag;  // the marker's value is not checked
  if (flag == kRecordHasFile) {
    // Reads into a temporary and then copies, which keeps the instance's own descriptor object and
    // its address unchanged.
    FileDescriptor stored;
    stream >> stored;
    *file = stored;
  }
  stream >> marker;  // the shell checks its own closing marker after the record
}

void SupportsAudioReactor::SetFileDescriptor(FilterShell& shell, const FileDescriptor& file) {
  *RestoreAudioSequenceData(shell) = file;
}

// Translates the host's index to a parameter identifier first, because the index depends on the
// filter's table while the identifiers are fixed.
void SupportsAudioReactor::GetMessage(FilterShell& shell, long hostIndex, unsigned char* text) {
  if (text == nullptr) return;
  switch (shell.GetParamIDByHostIndex(hostIndex)) {
    case kBRExternalFile:
      ExternalFileManagerBase::GetExternalFilePathPreppedForCustomUIDisplay(RestoreAudioSequenceData(shell), text);
      break;
    case kBRWatchFolder:
      ExternalFileManagerBase::GetWatchFolderPathPreppedForCustomUIDisplay(text);
      break;
    default:
      break;
  }
}

PF_Err SupportsAudioReactor::AudioSequenceSetup(FilterShell& shell) {
  SequenceSetup(shell);
  return 0;
}

PF_Err SupportsAudioReactor::AudioSequenceSetdown(FilterShell& shell) {
  SequenceSetdown(shell);
  return 0;
}

// Returns 0 even when writing fails; the caller has to look at the stream's error state.
PF_Err SupportsAudioReactor::AudioWrite(FilterShell& shell, Stream& stream) {
  Write(stream, shell);
  return 0;
}

PF_Err SupportsAudioReactor::AudioRead(FilterShell& shell, Stream& stream) {
  Read(stream, shell);
  return 0;
}

void SupportsAudioReactor::AudioFreeSequenceData(FilterShell& shell) { FreeSequenceData(shell); }

// A filter without the checkbox gives a negative control number and is left alone.
void SupportsAudioReactor::SetAltParamDefaults(FilterShell& shell) {
  const long controlNumber = shell.GetControlNumber(kBREnable);
  AEControl* control = controlNumber < 0 ? nullptr : shell.GetControl(controlNumber);
  if (control != nullptr) control->SetAltDefault(ParameterValue::FromInt(1));
}

// Clears just the audio bit and passes the others through; without a shell the host is unknown and
// the flags stay as they are.
PF_OutFlags SupportsAudioReactor::OutFlagsForIntegratedAudio(PF_OutFlags flags, const FilterShell* shell) const {
  if (shell != nullptr && shell->GetAEHostType() == kHostPremiere) return flags & ~PF_OutFlags(PF_OutFlag_I_USE_AUDIO);
  return flags;
}

namespace {

// The graph group and the spectrum settings, which only matter while a graph is shown.
constexpr uint32_t kGraphControls[] = {kBRSpectrumGroupStart, kBRGraphGroupStart, kBRGraphGroupEnd, kBRGraphOpacity,
                                       kBRGraphTopLeft,       kBRGraphBottomRight, kBRFrequencyResolution,
                                       kBRMinFrequency,       kBRMaxFrequency,    kBRSmoothness,
                                       kBRSubBassGain,        kBRBassGain,        kBRMidRangeGain,
                                       kBRTrebleGain,         kBRScale,           kBRLowCutoff};

// Shortens the shell calls for one pass over the controls. It holds only a reference, so it must
// not outlive the shell.
class GroupEnabler {
 public:
  explicit GroupEnabler(FilterShell& shell) : mShell(shell) {}
  void operator()(uint32_t id, bool on) { mShell.EnableParameter(long(id), nullptr, on, false); }
  unsigned Popup(uint32_t id) { return mShell.GetParameterPopup(id); }
  bool HasSlot(uint32_t s) { return mShell.GetControlNumber(kBRApplyParameter + s) > 0; }

 private:
  FilterShell& mShell;
};

}  // namespace

// Two conditions run through the whole pass: "on" is the enable checkbox, "usable" says whether
// the chosen source can give sound. The checkbox itself is not touched here, so the reactor can be
// switched back on.
void SupportsAudioReactor::Internal_EnableDisableIntegratedAudioReactor(FilterShell& shell, long) {
  GroupEnabler enable(shell);
  const bool on = shell.IsParameterChecked(kBREnable);
  for (uint32_t id : {kBRGroupStart, kBRPresetHeader, kBRUnusedCheckbox3237, kBRAudioSource}) enable(id, on);

  // Sound source: the host's layer audio where the host has it and it is chosen, else a file.
  bool usable = true;
  const bool nativeAudio = HostSupportsNativeAudio();
  // A host without native audio takes the file branch whatever the popup reads. That branch leaves
  // "usable" true even when no file has been chosen.
  if (nativeAudio && enable.Popup(kBRAudioSource) != kAudioSourceExternalFile) {
    enable(kBRHostSoundLayer, on);
    enable(kBRExternalFile, false);
    enable(kBRWatchFolder, false);
    const long layerIndex = shell.GetParamIndex(kBRHostSoundLayer);
    // The index test comes first so that a missing parameter is not looked up as a layer. With no
    // layer chosen the rest is greyed, but the layer control stays enabled so that one can be
    // picked.
    usable = layerIndex >= 0 && IsLayerUsed(shell, int(layerIndex));
  } else {
    if (nativeAudio) enable(kBRHostSoundLayer, false);
    enable(kBRExternalFile, on);
    enable(kBRWatchFolder, on);
  }
  enable(kBRChannel, on && usable);
  enable(kBRDelay, on && usable);

  // Slot A's sampler stays visible while an unused slot A lends it to a linked slot.
  bool lendsSampler = false;
  // Example: A is unused, B is in use and its sampler reads 3. A's group start, sampler and
  // corners are then enabled, while A's effect, range and falloff stay greyed. HasSlot is tested
  // first because a one-slot filter has no B or C to read.
  if (enable.Popup(kBRApplyParameter) == 0) {
    for (uint32_t s = 1; s < uint32_t(kReactorMaxSlots); ++s) {
      lendsSampler = lendsSampler || (enable.HasSlot(s) && enable.Popup(kBRApplyParameter + s) != 0 &&
                                      enable.Popup(kBRSampler + s) == kSamplerLinkToA);
    }
  }
  for (uint32_t s = 0; s < uint32_t(kReactorMaxSlots); ++s) {
    if (!enable.HasSlot(s)) continue;
    // Stays false without usable sound, which greys the slot's effect, range, strength and falloff
    // whatever its popup holds.
    bool inUse = false;
    if (usable) {
      enable(kBRApplyParameter + s, on);
      inUse = enable.Popup(kBRApplyParameter + s) != 0;
    } else {
      enable(kBRApplyParameter + s, false);
    }
    const bool shown = (inUse || (s == 0 && lendsSampler)) && on;
    const bool active = inUse && on;
    const bool linked = s > 0 && enable.Popup(kBRSampler + s) == kSamplerLinkToA;
    enable(kBRSlotGroupStart + s, shown);
    enable(kBRSlotGroupEnd + s, active);
    enable(kBRSampler + s, shown);
    // A linked slot takes its box from slot A, so its own corners are greyed while its sampler
    // popup stays available to undo the link.
    enable(kBRSamplerCorner1 + s, shown && !linked);
    enable(kBRSamplerCorner2 + s, shown && !linked);
    for (uint32_t id : {kBREffectOnParameter, kBROutputRange, kBRApplyStrength, kBRFalloff}) enable(id + s, active);
    const bool custom = enable.Popup(kBROutputRange + s) == 0;
    enable(kBROutputMin + s, active && custom);
    enable(kBROutputMax + s, active && custom);
    const unsigned falloff = enable.Popup(kBRFalloff + s);
    enable(kBRFalloffTime + s, active && falloff != kFalloffImmediate);
    enable(kBRFalloffCurve + s, active && falloff == kFalloffCurve);
  }

  // The graph and the spectrum settings it shows.
  unsigned graph = kShowGraphNo;
  // Without usable sound the choice stays at kShowGraphNo, so the loop below greys every graph and
  // spectrum control.
  if (usable) {
    enable(kBRShowGraph, on);
    graph = enable.Popup(kBRShowGraph);
  } else {
    enable(kBRShowGraph, false);
  }
  for (uint32_t id : kGraphControls) {
    bool state = false;
    if (graph != kShowGraphNo) {
      // With the reactor on, a black background greys the opacity alone. With it off, only the
      // graph group's end row keeps its enabled state.
      state = on ? (id != kBRGraphOpacity || graph != kShowGraphWithBlackBackground) : id == kBRGraphGroupEnd;
    }
    enable(id, state);
  }
  enable(kBRReactorCache, on);
}
