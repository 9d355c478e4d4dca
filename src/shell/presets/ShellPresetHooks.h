#pragma once

#include "platform/presets/PresetFilterHooks.h"

class FilterShell;

// The filter shell's answers to the preset formats: names, light-ray sharing, the pixel
// chooser's region numbering, the host's details for the XML header, the load-options
// panel, the host's key frames and the freehand curve control's data.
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
  bool SaveSpecialPresetParam(const krv::presets::ControlData& record, XML::Output& out,
                              uint32_t& error) const override;
  void AddXMLPresetHandlers(XML::HandlerArrayHelper& handlers) const override;
  bool DoPresetLoadOptionsDialog(bool& preserveTiming, bool& atCurrentFrame) const override;
  bool HostSupportsAnimatedPresets() const override;
  void ExtractAllKeyframeDataToPreset(krv::presets::PresetRecordSet& preset) const override;
  void MakeFreehandBlockList(std::vector<krv::presets::PresetBlock>& blocks) const override;

 private:
  FilterShell& mShell;
};
