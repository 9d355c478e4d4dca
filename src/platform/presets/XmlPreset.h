#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/presets/PresetRecordSet.h"

class FileDescriptor;

// Static (.kvs) and animated (.kva) XML presets: root element `preset`, version 6.
namespace krv::presets {

class PresetFilterHooks;

inline constexpr uint32_t kStaticPresetFileType = 0x6B767350;    // 'kvsP'
inline constexpr uint32_t kAnimatedPresetFileType = 0x6B766150;  // 'kvaP'

// Whether a file name is an animated preset (".kva", any case).
bool IsAnimatedPresetName(const std::string& fileName);

struct XmlWriteSelection {
  std::optional<std::vector<int32_t>> identifiers;  // when set, only these (merged records always)
};

// The document. Key frames are written when the preset is animated. Returns the preset's
// error code (a special writer's) or 0; the document is complete either way.
uint32_t WriteXmlPreset(const PresetRecordSet& preset, const PresetFilterHooks& filter,
                        const XmlWriteSelection& selection, std::string& document);

// Reads a document into `preset` (animated per preset.mAnimated): 0 and the preset's records,
// header and version replaced, or the error code (1 damaged or cut short, 2 not well-formed,
// 7 no preset element) with the preset untouched but for its error code.
uint32_t ReadXmlPreset(std::span<const uint8_t> bytes, const PresetFilterHooks& filter, PresetRecordSet& preset);

// Appends copies of the other preset's records whose identifiers this one lacks, marked merged.
void MergeUnknownParams(PresetRecordSet& preset, const PresetRecordSet& other);

// Files: the kind follows the extension. Saving merges the records of a readable existing
// file that the preset lacks and replaces the file through a temporary file; it returns the
// FileData error, or the preset's error code as a positive number.
uint32_t ReadXmlPresetFile(FileDescriptor& file, const PresetFilterHooks& filter, PresetRecordSet& preset);
int32_t WriteXmlPresetFile(FileDescriptor& file, PresetRecordSet& preset, const PresetFilterHooks& filter,
                           const XmlWriteSelection& selection);

}  // namespace krv::presets
