#include "shell/presets/ShellPresetHooks.h"

#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/curve/FreehandCurvePresets.h"

namespace {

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
  return HostDetails{info.hostName, info.apiName.empty() ? std::string("AE") : info.apiName, info.hostVersion};
}

bool ShellPresetHooks::SaveSpecialPresetParam(const krv::presets::ControlData& record, XML::Output& out,
                                              uint32_t& error) const {
  error = 0;
  return freehand::SaveFreehandCurvePresetParam(mShell, record, out);
}

void ShellPresetHooks::AddXMLPresetHandlers(XML::HandlerArrayHelper& handlers) const {
  mFreehandCurves.AddHandler(handlers);
}
