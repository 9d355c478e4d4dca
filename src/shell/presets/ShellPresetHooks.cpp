/*
 * Adapts the filter shell to the interface the preset formats call: a question goes to the shell
 * held by reference or to a free function, with integer signs and null strings converted on the
 * way. The object keeps no state beyond that reference, so the shell must outlive it.
 */
#include "shell/presets/ShellPresetHooks.h"

#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/presets/ArbitraryPresetKinds.h"
#include "shell/presets/FreehandCurvePresets.h"
#include "shell/presets/PresetHostCapabilities.h"
#include "shell/presets/PresetKeyframes.h"

namespace {

// Building a std::string from a null pointer is undefined, so a null name becomes an empty string
// here.
std::string TextOrEmpty(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

bool ShellPresetHooks::IsPixelChooserRegionID(int32_t identifier) const {
  return mShell.IsPixelChooserRegionID(static_cast<unsigned>(identifier));
}

int32_t ShellPresetHooks::UserChoiceToPCRType(int32_t choice) const {
  return mShell.UserChoiceToPCRType(static_cast<unsigned>(choice));
}

int32_t ShellPresetHooks::PCRTypeToUserChoice(int32_t stored) const { return mShell.PCRTypeToUserChoice(stored); }

std::string ShellPresetHooks::GetFilterPresetName() const { return TextOrEmpty(mShell.GetFilterPresetName()); }

std::string ShellPresetHooks::GetFilterPresetNameAlternative() const {
  return TextOrEmpty(mShell.GetFilterPresetNameAlternative());
}

bool ShellPresetHooks::SharesLightRaysPresets() const { return mShell.SharesLightRaysPresets(); }

krv::presets::PresetFilterHooks::HostDetails ShellPresetHooks::GetHostVersionDetails() const {
  HostVersionInfo info;
  mShell.GetHostVersionDetails(info);
  // Only an empty API name gets a fallback; host name and version pass through as the shell filled
  // them in.
  return HostDetails{info.hostName, info.apiName.empty() ? std::string("AE") : info.apiName, info.hostVersion};
}

bool ShellPresetHooks::SaveSpecialPresetParam(const krv::presets::ControlData& record, XML::Output& out,
                                              uint32_t& error) const {
  // Cleared for every record, so the outcome of the write reaches the caller through the return
  // value alone.
  error = 0;
  return WriteArbitraryPresetParam(mShell, record, out);
}

// The shell's own entries (its arbitrary-data controls'), then any the filter adds for preset
// reading.
void ShellPresetHooks::AddXMLPresetHandlers(XML::HandlerArrayHelper& handlers) const {
  constexpr int32_t kPresetReadingScenario = 2;
  AddArbitraryPresetHandlers(handlers);
  mShell.AddXMLHandlers(handlers, static_cast<XmlHandlerScenario>(kPresetReadingScenario));
}

bool ShellPresetHooks::DoPresetLoadOptionsDialog(bool& preserveTiming, bool& atCurrentFrame) const {
  return FilterShell::DoPresetLoadOptionsDialog(&preserveTiming, &atCurrentFrame);
}

// The leading :: selects the free function; without it the name would find this member, which
// would call itself without end.
bool ShellPresetHooks::HostSupportsAnimatedPresets() const { return ::HostSupportsAnimatedPresets(); }

void ShellPresetHooks::ExtractAllKeyframeDataToPreset(krv::presets::PresetRecordSet& preset) const {
  ::ExtractAllKeyframeDataToPreset(mShell, preset);
}

void ShellPresetHooks::MakeFreehandBlockList(std::vector<krv::presets::PresetBlock>& blocks) const {
  ::MakeFreehandBlockList(mShell, blocks);
}
