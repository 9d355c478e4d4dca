#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/presets/PresetRecordSet.h"

class FileDescriptor;

// The old big-endian preset record (.kvp): names, opaque blocks and raw values by identifier;
// no parameter names, types or key frames.
namespace krv::presets {

class PresetFilterHooks;

inline constexpr uint32_t kLegacyPresetFileType = 0x6B767050;  // 'kvpP'
inline constexpr uint32_t kLegacyPresetCreator = 0x54734E51;   // 'TsNQ'
inline constexpr int32_t kPlaceholderRecordId = -999;

// Which records a binary save keeps: those among the identifiers when a list is given, and
// at most `limit` of them (the filter's stored parameter count). The subset predicate of the
// preset is not consulted by this format.
struct LegacyWriteSelection {
  std::optional<std::vector<int32_t>> identifiers;
  size_t limit = SIZE_MAX;
};

// The file's bytes. The freehand blocks are those of the preset (the filter fills them
// before saving). The header's count is the number of records actually written.
std::vector<uint8_t> WriteLegacyBinary(const PresetRecordSet& preset, const PresetFilterHooks& filter,
                                       const LegacyWriteSelection& selection);

// Reads a record into `preset`: 0 and the preset replaced, or the error code (3 damaged, 4 a
// newer version) with `preset` untouched but for its error code. Sizes and counts are
// checked against the bytes that remain, so no hostile file makes the reader loop or
// allocate beyond its own size.
uint32_t ReadLegacyBinary(std::span<const uint8_t> bytes, const PresetFilterHooks& filter, PresetRecordSet& preset);

// The same on files, read whole within kMaxPresetFileBytes and replaced through a temporary
// file. Write returns the FileData error (0 on success).
uint32_t ReadLegacyBinaryFile(FileDescriptor& file, const PresetFilterHooks& filter, PresetRecordSet& preset);
int32_t WriteLegacyBinaryFile(FileDescriptor& file, const PresetRecordSet& preset, const PresetFilterHooks& filter,
                              const LegacyWriteSelection& selection);

}  // namespace krv::presets
