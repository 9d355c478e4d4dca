// A preset file saved from, or loaded into, the filter of the current call: the steps every
// preset command shares once its file is chosen. Failures show their alert.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/presets/PresetGroups.h"

class FileDescriptor;
class FilterShell;

// Captures the filter's parameters (with their key frames for ".kva") into the file, whose
// extension chooses the format; the identifiers, when given, limit the records written. A
// label, when given, is the name the preset carries in place of the filter's.
bool SavePresetFile(FilterShell& shell, FileDescriptor& file, const std::vector<int32_t>* identifiers = nullptr,
                    const char* label = nullptr);

// Reads the whole file (asking the load options for ".kva" unless noDialog), checks that it
// belongs to this filter when the load kind is the whole filter, and only then applies it to
// the parameters the test accepts. False when cancelled (nothing shown) or failed (its alert
// shown); either way the parameters are as they were.
bool LoadPresetFile(FilterShell& shell, FileDescriptor& file, bool noDialog = false,
                    const std::function<bool(int32_t identifier)>& accept = {},
                    int32_t loadKind = krv::presets::kLoadWholeFilter);
