#pragma once

#include "platform/presets/PresetFilterHooks.h"

class FilterShell;

// The filter shell's answers to the preset formats: names, light-ray sharing, the pixel
// chooser's region numbering and the host's details for the XML header.
class ShellPresetHooks : public krv::presets::PresetFilterHooks {
 public:
  explicit ShellPresetHooks(FilterShell& shell) : mShell(shell) {}

  bool IsPixelChooserRegionID(int32_t identifier) const override;
  int32_t UserChoiceToPCRType(int32_t choice) const override;
  int32_t PCRTypeToUserChoice(int32_t stored) const override;
  std::string GetFilterPresetName() const override;
  std::string GetFilterPresetNameAlternative() const override;
  bool SharesLightRaysPresets() const override;
  HostDetails GetHostVersionDetails() const override;

 private:
  FilterShell& mShell;
};
