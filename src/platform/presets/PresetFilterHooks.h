#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/presets/PresetRecords.h"

namespace XML {
class Output;
class HandlerArrayHelper;
}  // namespace XML

// What the preset formats ask of the filter they belong to. The filter shell answers them;
// the defaults are those of a filter without a pixel chooser.
namespace krv::presets {

class PresetRecordSet;

class PresetFilterHooks {
 public:
  virtual ~PresetFilterHooks() = default;
  virtual bool IsPixelChooserRegionID(int32_t /*identifier*/) const { return false; }
  // The filter's own region choice numbering to the stored one, and back.
  virtual int32_t UserChoiceToPCRType(int32_t choice) const { return choice; }
  virtual int32_t PCRTypeToUserChoice(int32_t stored) const { return stored; }
  virtual std::string GetFilterPresetName() const { return {}; }
  virtual std::string GetFilterPresetNameAlternative() const { return {}; }
  virtual bool SharesLightRaysPresets() const { return false; }

  struct HostDetails {
    std::string name;
    std::string api = "AE";
    std::string version;
  };
  virtual HostDetails GetHostVersionDetails() const { return {}; }

  // A filter that writes a parameter itself (a `custom` element) returns true; a non-zero
  // error stops the parameter list. Arbitrary-data controls answer this.
  virtual bool SaveSpecialPresetParam(const ControlData& /*record*/, XML::Output& /*out*/,
                                      uint32_t& error) const {
    error = 0;
    return false;
  }
  // Handlers for the children of a `custom` element while reading; their context is the
  // record being read. They must only store data into it: nothing reaches the filter
  // until the whole file has been read and checked.
  virtual void AddXMLPresetHandlers(XML::HandlerArrayHelper& /*handlers*/) const {}

  // The load-options panel of an animated preset: false when cancelled, else whether to keep
  // the stored timing and whether to start at the current frame. Without a panel: both.
  virtual bool DoPresetLoadOptionsDialog(bool& preserveTiming, bool& atCurrentFrame) const {
    preserveTiming = true;
    atCurrentFrame = true;
    return true;
  }
  // Whether the open panel offers animated presets.
  virtual bool HostSupportsAnimatedPresets() const { return false; }
  // Fills every record's key frames from the host (times normalised) before an animated save.
  virtual void ExtractAllKeyframeDataToPreset(PresetRecordSet& /*preset*/) const {}
  // The freehand-curve blocks a binary save stores (one per freehand curve control).
  virtual void MakeFreehandBlockList(std::vector<PresetBlock>& blocks) const { blocks.clear(); }
};

}  // namespace krv::presets
