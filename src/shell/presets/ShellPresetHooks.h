#pragma once

#include "params/curve/CurveXmlForm.h"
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
  // Freehand curves: written as `custom` elements; read ones are collected here, for
  // freehand::ApplyFreehandCurves once the whole file has been read.
  bool SaveSpecialPresetParam(const krv::presets::ControlData& record, XML::Output& out,
                              uint32_t& error) const override;
  void AddXMLPresetHandlers(XML::HandlerArrayHelper& handlers) const override;
  const std::vector<freehand::CurveXml>& ReadFreehandCurves() const { return mFreehandCurves.Curves(); }

 private:
  FilterShell& mShell;
  mutable freehand::CurveXmlCollector mFreehandCurves;
};
