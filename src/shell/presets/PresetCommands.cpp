// The filter shell's preset commands: every preset button of a header runs one command with
// one selector over the folder of its group; the custom folder is set only for its duration.
#include "shell/presets/PresetCommands.h"

#include "platform/dialogs/InternetConfig.h"
#include "platform/files/FileDescriptor.h"
#include "platform/strings/PStrings.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/ECWControl.h"
#include "shell/controls/ECWPopup.h"
#include "shell/geometry/ExternalFileEvents.h"
#include "shell/presets/PresetHeaderControls.h"
#include "shell/presets/PresetNames.h"

namespace krv::presets {

namespace {

constexpr int32_t kExternalFileFolderParam = 0x9B0008;

// Sets the group's folder for one command and clears it on every way out.
class StCustomSubDir {
 public:
  // A null subfolder, as the whole filter has, leaves the shell on its own folder through
  // GetPresetSubdirName.
  StCustomSubDir(FilterShell& shell, const char* subfolder) : mShell(shell) { mShell.SetCustomSubDir(subfolder); }
  // Clears the folder and does not restore an earlier one, so two of these must not overlap on one
  // shell.
  ~StCustomSubDir() { mShell.SetCustomSubDir(nullptr); }
  // A copy would clear the folder when it died, while the command still needed it.
  StCustomSubDir(const StCustomSubDir&) = delete;
  StCustomSubDir& operator=(const StCustomSubDir&) = delete;

 private:
  FilterShell& mShell;
};

// The host index of the first header of a kind; 0 when the filter has none.
uint32_t HeaderKey(FilterShell& shell, const PresetHeaderKind& kind) {
  for (int n = 0; n < shell.GetNumberOfControlsBuilt(); ++n) {
    const auto* header = dynamic_cast<BaseAEPresetHeaderControl*>(shell.GetControl(n));
    // The load code stands for the whole kind here, so no two kinds may share one.
    if (header != nullptr && header->Kind().load == kind.load) {
      const long index = shell.GetHostIndex(n);
      // Index 0 is never given as a header's key, because callers read 0 as "no header found".
      return index > 0 ? static_cast<uint32_t>(index) : 0;
    }
  }
  return 0;
}

}  // namespace

// The result is handed to the selector, which limits a save or a load to the parameters it
// accepts.
ParamTest GroupTest(FilterShell& shell, int32_t loadKind) {
  switch (loadKind) {
    case kLoadPixelChooser: {
      // Looked up once and captured by value, so the test keeps no reference to the shell.
      const bool older = shell.ParameterHasAControl(955);
      return [older](int32_t id) { return ParamIsInPixelChooserSubset(older, id); };
    }
    case kLoadGradient: return &ParamIsInGradientSubset;
    case kLoadLiftGammaGain: return &ParamIsInLiftGammaGainSubset;
    case kLoadBeatReactor: return &ParamIsInBeatReactorSubset;
    case kLoadLensFlareRayType: return &ParamIsInLensFlare3DRayTypeSubset;
    // The whole filter and unknown kinds end here. ApplyPresetToHost takes an empty test as
    // accepting each parameter.
    default: return {};
  }
}

std::string HelpDocumentName(FilterShell& shell, int32_t code) {
  switch (code) {
    case 26: {
      const char* name = shell.GetMyHelpURLName();
      return name != nullptr ? name : "";
    }
    case 28: return "KRV PixelChooser Group";
    case 36: return "KRV Gradient";
    case 40:
      // The first host that matches wins, and a host matching none of them gets the general
      // document.
      if (IsRunningFCP()) return "KRV Motion Tracker FCP";
      if (IsRunningPRM()) return "KRV Motion Tracker PRM";
      if (xIsRunningMotion()) return "KRV Motion Tracker Motion";
      if (xIsRunningCombustion()) return "KRV Motion Tracker Combustion";
      if (xIsRunningTVQ()) return "KRV Motion Tracker TVQ";
      return "KRV Motion Tracker";
    case 127: return "KRV Beat Reactor Integrated";
    case 134: return "KRV Lens Flare 3D";
    default: return "";
  }
}

void OpenHelpDocumentNamed(const std::string& name) {
  // An unknown help code arrives as an empty name and stops here. A slash is refused so that the
  // name stays a plain file name within the documentation folder.
  if (name.empty() || name.find('/') != std::string::npos) return;
  FileDescriptor document;
  const std::string file = name + ".pdf";
  if (!document.FindImportantFile(FileDescriptor::kDocumentationFolder, nullptr, file.c_str())) return;
  OpenHelpDocument(document.GetFullPath());
}

void ClearSubPresetNames(FilterShell& shell) {
  for (int n = 0; n < shell.GetNumberOfControlsBuilt(); ++n) {
    const auto* header = dynamic_cast<BaseAEPresetHeaderControl*>(shell.GetControl(n));
    // Whole-filter headers keep their name, since it belongs to the preset just loaded. Only the
    // group headers go back to the default.
    if (header == nullptr || header->GetLoadKind() == kLoadWholeFilter) continue;
    const long index = shell.GetHostIndex(n);
    if (index > 0) SetCurrentPresetName(shell, static_cast<uint32_t>(index), kDefaultPresetName);
  }
}

}  // namespace krv::presets

using namespace krv::presets;

const char* FilterShell::GetPresetSubdirName() {
  // The custom folder wins while one is set; otherwise presets live under the filter's match name.
  return mHasCustomSubDir ? mCustomSubDir.c_str() : GetPresetMatchName();
}

void FilterShell::SetCustomSubDir(const char* name) {
  // The flag, not the text, records whether a folder is set, so null is the way to clear it.
  mHasCustomSubDir = name != nullptr;
  mCustomSubDir = name != nullptr ? name : "";
}

void FilterShell::LaunchHelpURL(const char* name) const {
  if (name != nullptr) OpenHelpDocumentNamed(name);
}

bool FilterShell::GetPresetName(int hostIndex, unsigned char* name) {
  if (name == nullptr) return false;
  // Negative indices fall to key 0, the same key HeaderKey gives when the filter has no such
  // header.
  const std::string text = GetCurrentPresetName(*this, hostIndex > 0 ? static_cast<uint32_t>(hostIndex) : 0, true);
  C2PString(text.c_str(), name);
  return true;
}

bool FilterShell::CustomControlEventFilter(PF_EventExtra& event, unsigned short control, bool* refresh,
                                           AEControl* owner) {
  const auto code = static_cast<int32_t>(event.u.do_click.continue_refcon[kRefconWidgetID]);
  // Only load, save, previous and next codes are found here. A header's help code is not, so 28
  // passes on to the switch and opens the pixel chooser's document.
  if (FindPresetHeaderKind(code) != nullptr) {
    return CustomControlEventFilterPresets(event, control, refresh, owner, static_cast<CustomButtonEvent>(code));
  }
  switch (code) {
    case 25: LaunchMakerWebPage(); return true;
    case 26: case 28: case 36: case 40: case 127: case 134:
      LaunchHelpURL(HelpDocumentName(*this, code).c_str());
      return true;
    case 135: return CustomControlEventFilterExternalFileFolder(*this, event, refresh, kExternalFileFolderParam);
    case 137: case 138:
      return HandleCustomPopupButtonEvent(event, control, refresh, owner, static_cast<CustomButtonEvent>(code));
    default: return false;
  }
}

bool FilterShell::CustomControlEventFilterPresets(PF_EventExtra&, unsigned short, bool* refresh, AEControl* owner,
                                                  CustomButtonEvent code) {
  const PresetHeaderKind* kind = FindPresetHeaderKind(code);
  if (kind == nullptr) return false;
  // Without an owning control the serialize hooks get -1 as the identifier.
  const long identifier = owner != nullptr ? MapControlID(static_cast<short>(owner->GetControlNumber())) : -1;
  PreSerializePreset(identifier, code);
  // Set before the selector is made and, by reverse destruction, cleared after it is gone, so the
  // selector works in the group's folder for its whole life.
  const StCustomSubDir folder(*this, kind->subfolder);
  CSNQPresetSelector selector(*this);
  const uint32_t key = HeaderKey(*this, *kind);  // 0: the event's parameter
  const ParamTest test = GroupTest(*this, kind->loadKind);
  // Saving returns before the refresh flag is written, so the caller's value stands.
  if (code == kind->save) {
    selector.AddNewPreset(key, test, kind->savedLabel);
    PostSerializePreset(identifier, code);
    return true;
  }
  // The lookup admitted four codes and save has already returned, so a code that is neither load
  // nor previous must be next.
  const PresetLoadType direction = code == kind->load ? kLoadAskForFile : code == kind->previous ? kLoadPrevious : kLoadNext;
  const bool loaded = selector.LoadFromFile(key, direction, kind->loadKind, test);
  if (refresh != nullptr) *refresh = loaded;
  if (loaded) {
    // A whole-filter preset can also change the groups' parameters, so the names their headers
    // show no longer hold.
    if (kind->loadKind == kLoadWholeFilter) ClearSubPresetNames(*this);
    ForceRerender(true);
    if (kind->loadKind != kLoadWholeFilter) PostSerializePreset(identifier, code);
  }
  return true;
}

bool FilterShell::HandlePresetPopupEvent(PF_EventExtra&, ECWPopup* popup, bool* refresh, int item) {
  // Set first so that each early return below, a failed load included, reports nothing to redraw.
  if (refresh != nullptr) *refresh = false;
  if (popup == nullptr) return false;
  auto* header = dynamic_cast<BaseAEPresetHeaderControl*>(popup->GetOwnerControl());
  if (header == nullptr || header->GetMenuHandler() == nullptr) return false;
  const int32_t loadKind = header->GetLoadKind();
  // These are the load codes of the three kinds, so the hooks see a popup choice as a press of the
  // load button. Other kinds pass -1: a gradient popup gives -1, a beat reactor popup 123.
  const auto code = static_cast<CustomButtonEvent>(loadKind == kLoadBeatReactor        ? 123
                                                   : loadKind == kLoadLensFlareRayType ? 130
                                                   : loadKind == kLoadLiftGammaGain    ? 92
                                                                                       : -1);
  // A negative item means the popup's current selection; zero and above name a menu entry
  // directly.
  const FileDescriptor* chosen = header->GetMenuHandler()->GetFileForIndex(item < 0 ? popup->GetCurrentItem() : item);
  if (chosen == nullptr) return false;
  // The menu handler owns the entry and gives it out as const. The load needs a descriptor it may
  // alter, so it works on a copy.
  FileDescriptor file(*chosen);
  const long identifier = MapControlID(static_cast<short>(header->GetControlNumber()));
  PreSerializePreset(identifier, code);
  const StCustomSubDir folder(*this, header->Kind().subfolder);
  CSNQPresetSelector selector(*this);
  if (!selector.LoadFromFileDesc(file, loadKind, GroupTest(*this, loadKind))) return false;
  // Recording the name before the group names are cleared is harmless to it, because
  // ClearSubPresetNames skips whole-filter headers.
  if (header->GetHostIndex() > 0) SetCurrentPresetName(*this, static_cast<uint32_t>(header->GetHostIndex()), file.GetName());
  if (loadKind == kLoadWholeFilter) ClearSubPresetNames(*this);
  PostSerializePreset(identifier, code);
  if (refresh != nullptr) *refresh = true;
  ForceRerender(true);
  return true;
}
