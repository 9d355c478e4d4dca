#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/presets/PresetRecords.h"

// A preset in memory: header, parameter records and the blocks of old binary files. The
// file formats fill and read it; nothing here talks to the host.
namespace krv::presets {

class PresetFilterHooks;

class PresetRecordSet {
 public:
  static constexpr int16_t kVersion = 6;
  static constexpr size_t kNameCapacity = 255;

  PresetRecordSet() { mRecords.reserve(128); }

  // Subset of parameters a writer keeps; none keeps all.
  using SubsetPredicate = std::function<bool(int32_t identifier)>;

  // Each refuses (false) an identifier already present and appends otherwise.
  bool SetPopupValue(int32_t id, const std::string& name, int32_t value, uint32_t type);
  bool SetCheckboxValue(int32_t id, const std::string& name, int32_t value, uint32_t type);
  bool SetSliderValue(int32_t id, const std::string& name, int32_t value, uint32_t type);
  bool SetFixSliderValue(int32_t id, const std::string& name, int32_t value, uint32_t type);
  bool SetAngleValue(int32_t id, const std::string& name, int32_t value, uint32_t type);
  bool SetPointValue(int32_t id, const std::string& name, int32_t x, int32_t y, uint32_t type);
  bool SetColorValue(int32_t id, const std::string& name, uint8_t a, uint8_t r, uint8_t g, uint8_t b, uint32_t type);
  bool SetPointValueNative(int32_t id, const std::string& name, double x, double y, uint32_t type);

  // Search from the end, so the last of duplicate identifiers (possible from files) wins.
  const ControlData* GetParamValue(int32_t id) const;
  int32_t GetParamIndex(int32_t id) const;

  // Whether the preset's filter name belongs to the filter of the hooks; sets error 5 if not.
  bool ValidatePresetMatchname(const PresetFilterHooks& filter);

  // Appends a record read from a file (duplicates kept); false at the record cap.
  bool AppendRecord(ControlData record);
  void ClearRecords() { mRecords.clear(); }

  const std::vector<ControlData>& Records() const { return mRecords; }
  std::vector<ControlData>& Records() { return mRecords; }

  // Names are kept to 255 characters, as the files store them.
  void SetPresetName(std::string name);
  void SetFilterName(std::string name);
  const std::string& PresetName() const { return mPresetName; }
  const std::string& FilterName() const { return mFilterName; }

  double mDuration = 1.0;
  double mDurationFactor = 1.0;
  bool mStretch = false;
  bool mAtCurrentFrame = true;
  int16_t mVersion = -1;
  int32_t mNotStoredCount = 0;
  bool mSharesLightRays = false;
  bool mAnimated = false;
  bool mQuiet = false;
  uint32_t mError = kPresetNoError;
  SubsetPredicate mSubset;
  std::vector<PresetBlock> mSpecialBlocks;
  std::vector<PresetBlock> mFreehandBlocks;

 private:
  ControlData* InitGenericParamData(int32_t id, const std::string& name, uint32_t type);

  std::string mPresetName;
  std::string mFilterName;
  std::vector<ControlData> mRecords;
};

}  // namespace krv::presets
