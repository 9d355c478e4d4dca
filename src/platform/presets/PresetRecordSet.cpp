/*
 * Keeps a preset's parameters as a flat list of records, found by linear search on their
 * identifiers. The typed setters share InitGenericParamData, which creates the record, and then
 * fill just the value fields their kind uses; AppendRecord skips the duplicate check. One cap,
 * kMaxPresetRecords, bounds both ways in, and a refused record leaves the list as it was.
 */
#include "platform/presets/PresetRecordSet.h"

#include <algorithm>

#include "platform/presets/PresetConvert.h"
#include "platform/presets/PresetFilterHooks.h"
#include "platform/presets/PresetLimits.h"

namespace krv::presets {

// Returns null for an identifier already present or a full list, and the setters pass that on as
// false. The pointer refers into mRecords, so it must be used before another record is appended,
// which may move the storage.
ControlData* PresetRecordSet::InitGenericParamData(int32_t id, const std::string& name, uint32_t type) {
  if (GetParamIndex(id) >= 0 || mRecords.size() >= kMaxPresetRecords) return nullptr;
  ControlData& record = mRecords.emplace_back(id);
  record.name = name.substr(0, kNameCapacity);
  record.type = type;
  return &record;
}

bool PresetRecordSet::SetPopupValue(int32_t id, const std::string& name, int32_t value, uint32_t type) {
  ControlData* record = InitGenericParamData(id, name, type);
  if (record) record->value.first = value;
  return record != nullptr;
}

bool PresetRecordSet::SetCheckboxValue(int32_t id, const std::string& name, int32_t value, uint32_t type) {
  return SetPopupValue(id, name, value, type);
}

// Sliders, fixed sliders and angles keep their number in value.second, while popups and checkboxes
// use value.first; the other fields stay 0.
bool PresetRecordSet::SetSliderValue(int32_t id, const std::string& name, int32_t value, uint32_t type) {
  ControlData* record = InitGenericParamData(id, name, type);
  if (record) record->value.second = value;
  return record != nullptr;
}

bool PresetRecordSet::SetFixSliderValue(int32_t id, const std::string& name, int32_t value, uint32_t type) {
  return SetSliderValue(id, name, value, type);
}

bool PresetRecordSet::SetAngleValue(int32_t id, const std::string& name, int32_t value, uint32_t type) {
  return SetSliderValue(id, name, value, type);
}

bool PresetRecordSet::SetPointValue(int32_t id, const std::string& name, int32_t x, int32_t y, uint32_t type) {
  ControlData* record = InitGenericParamData(id, name, type);
  if (!record) return false;
  record->value.second = x;
  record->value.third = y;
  return true;
}

bool PresetRecordSet::SetColorValue(int32_t id, const std::string& name, uint8_t a, uint8_t r, uint8_t g,
                                    uint8_t b, uint32_t type) {
  ControlData* record = InitGenericParamData(id, name, type);
  if (!record) return false;
  record->value.alpha = a;
  record->value.red = r;
  record->value.green = g;
  record->value.blue = b;
  return true;
}

bool PresetRecordSet::SetPointValueNative(int32_t id, const std::string& name, double x, double y, uint32_t type) {
  return SetPointValue(id, name, ToFixed16(x), ToFixed16(y), type);
}

int32_t PresetRecordSet::GetParamIndex(int32_t id) const {
  // The test uses the index before it is decremented, so the body never sees a wrapped value:
  // three records are tried as 2, 1, 0, and an empty list not at all.
  for (size_t i = mRecords.size(); i-- > 0;)
    if (mRecords[i].identifier == id) return static_cast<int32_t>(i);
  return -1;
}

const ControlData* PresetRecordSet::GetParamValue(int32_t id) const {
  const int32_t index = GetParamIndex(id);
  return index < 0 ? nullptr : &mRecords[static_cast<size_t>(index)];
}

bool PresetRecordSet::ValidatePresetMatchname(const PresetFilterHooks& filter) {
  // Both names are cut as SetFilterName cuts the stored one; otherwise a name longer than 255
  // characters could not match itself.
  const std::string own = filter.GetFilterPresetName().substr(0, kNameCapacity);
  const std::string alternative = filter.GetFilterPresetNameAlternative().substr(0, kNameCapacity);
  if (mFilterName == own || mFilterName == alternative) return true;
  // Old files may carry a shortened or no filter name: the first 8 characters decide.
  const size_t prefix = std::min({mFilterName.size(), own.size(), size_t{8}});
  // A stored name of 4 characters is compared over those 4 if the filter's own name is longer; an
  // empty one compares nothing and so matches.
  if (mFilterName.compare(0, prefix, own, 0, prefix) == 0) return true;
  if (mSharesLightRays && filter.SharesLightRaysPresets()) return true;
  mError = kPresetWrongFilter;
  return false;
}

bool PresetRecordSet::AppendRecord(ControlData record) {
  if (mRecords.size() >= kMaxPresetRecords) return false;
  mRecords.push_back(std::move(record));
  return true;
}

void PresetRecordSet::SetPresetName(std::string name) {
  if (name.size() > kNameCapacity) name.resize(kNameCapacity);
  mPresetName = std::move(name);
}

void PresetRecordSet::SetFilterName(std::string name) {
  if (name.size() > kNameCapacity) name.resize(kNameCapacity);
  mFilterName = std::move(name);
}

}  // namespace krv::presets
