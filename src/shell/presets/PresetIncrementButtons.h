// Host-native buttons that step through a group's presets (the pixel chooser's pair), and
// load a preset of the group's folder by its file name.
#pragma once

#include <cstdint>
#include <string>

#include "shell/controls/CheckboxControl.h"
#include "shell/presets/PresetSelector.h"

class AEPresetIncrementButton : public AECheckboxControl {
 public:
  AEPresetIncrementButton(long controlNumber, const char* name, const char* buttonText,
                          krv::presets::PresetLoadType loadType, int32_t masterPresetParam, int32_t firstPresetIndex,
                          std::string divider);

  krv::presets::PresetLoadType GetLoadType() const { return mLoadType; }
  int32_t GetMasterPresetParamID() const { return mMasterPresetParam; }
  int32_t GetFirstPresetIndex() const { return mFirstPresetIndex; }
  virtual std::string ExtractFileName(const std::string& itemText) const = 0;
  // Loads the named file of the GetSubMenu folder; a name that is not one plain file name
  // loads nothing.
  virtual bool LoadPresetByName(const std::string& fileName);
  const std::string& GetDividerString() const { return mDivider; }
  const std::string& GetDividerStringAlt() const { return mDividerAlt; }
  virtual const char* GetSubMenu() const = 0;
  virtual void ClearHostNativeParams() {}
  virtual int32_t GetEventType() const = 0;

 private:
  krv::presets::PresetLoadType mLoadType;
  int32_t mMasterPresetParam;
  int32_t mFirstPresetIndex;
  std::string mDivider;
  std::string mDividerAlt;  // filled by nothing
};

class AEPixelChooserPresetIncrementButton : public AEPresetIncrementButton {
 public:
  static constexpr const char* sPCMenuPrefix = "PixelChooser: ";

  AEPixelChooserPresetIncrementButton(long controlNumber, const char* name, const char* buttonText,
                                      krv::presets::PresetLoadType loadType, int32_t masterPresetParam);

  // The item text without the "PixelChooser: " prefix when the text holds it.
  std::string ExtractFileName(const std::string& itemText) const override;
  const char* GetSubMenu() const override { return "KRV Pixel Chooser"; }
  int32_t GetEventType() const override { return krv::presets::kLoadPixelChooser; }
};
