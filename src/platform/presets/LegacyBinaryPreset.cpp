/*
 * Converts a PresetRecordSet to the big-endian preset bytes and back. Both directions follow one
 * order: version, preset name, filter name, light-ray flag, special blocks, freehand blocks,
 * record count, records; a change to one side needs the same change on the other. The filter hooks
 * translate region choices between the filter's numbering and the stored one. Reading collects
 * everything in locals and replaces the preset's content only after the last check. The file
 * functions add FileData around the byte functions.
 */
#include "platform/presets/LegacyBinaryPreset.h"

#include <algorithm>
#include <limits>

#include "platform/files/FileData.h"
#include "platform/presets/BigEndianCursor.h"
#include "platform/presets/PresetFilterHooks.h"
#include "platform/presets/PresetLimits.h"

namespace krv::presets {
namespace {

constexpr int16_t kFirstVersionWithLightRays = 2;
constexpr int16_t kFirstVersionWithSpecialBlocks = 3;
constexpr int16_t kFirstVersionWithFreehandBlocks = 5;
// Versions from this one on are refused before anything after the version field is read.
constexpr int16_t kFirstUnknownVersion = 7;
// Four 32-bit fields (identifier, first, second, third) and four colour bytes: 4 * 4 + 4 = 20.
constexpr size_t kRecordBytes = 20;
constexpr size_t kBlockHeaderBytes = 8;

void PutBlocks(std::vector<uint8_t>& out, const std::vector<PresetBlock>& blocks) {
  for (const PresetBlock& block : blocks) {
    // The size field is a signed 32-bit number, so a block too large for it is left out whole,
    // header included, and the blocks after it stay readable.
    if (block.bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) continue;
    PutI32(out, static_cast<int32_t>(block.tag));
    PutI32(out, static_cast<int32_t>(block.bytes.size()));
    out.insert(out.end(), block.bytes.begin(), block.bytes.end());
  }
  // The end mark is written for an empty list too, which therefore takes 8 bytes. ReadBlocks
  // depends on it to know where the list stops.
  PutI32(out, 0);
  PutI32(out, 0);
}

// Blocks up to the (0, 0) end mark; false on any size that does not fit what remains.
bool ReadBlocks(BigEndianCursor& in, std::vector<PresetBlock>& blocks) {
  // Each pass consumes at least the 8 header bytes or fails, so the loop ends on any input. A zero
  // size with a non-zero tag is an empty block and is kept; only both zeros end the list.
  for (;;) {
    const int32_t tag = in.ReadI32();
    const int32_t size = in.ReadI32();
    if (in.Failed()) return false;
    if (tag == 0 && size == 0) return true;
    if (size < 0 || static_cast<size_t>(size) > in.Remaining()) return false;
    blocks.push_back(PresetBlock{static_cast<uint32_t>(tag), in.ReadBytes(static_cast<size_t>(size))});
  }
}

}  // namespace

std::vector<uint8_t> WriteLegacyBinary(const PresetRecordSet& preset, const PresetFilterHooks& filter,
                                       const LegacyWriteSelection& selection) {
  std::vector<const ControlData*> chosen;
  // Keeps the preset's order. Records missing from the identifier list do not use up the limit. No
  // list means all records qualify, while a list that is present but empty selects none.
  for (const ControlData& record : preset.Records()) {
    if (chosen.size() >= selection.limit) break;
    if (selection.identifiers &&
        std::find(selection.identifiers->begin(), selection.identifiers->end(), record.identifier) ==
            selection.identifiers->end())
      continue;
    chosen.push_back(&record);
  }

  std::vector<uint8_t> out;
  out.reserve(64 + chosen.size() * kRecordBytes);
  // All sections are written regardless of this number, but the reader expects them by version.
  // The two agree only while the version written is at least 5, where freehand blocks begin, and
  // below 7.
  PutI16(out, PresetRecordSet::kVersion);
  PutPascalString(out, preset.PresetName());
  PutPascalString(out, preset.FilterName());
  PutU8(out, preset.mSharesLightRays ? 1 : 0);
  PutBlocks(out, preset.mSpecialBlocks);
  PutBlocks(out, preset.mFreehandBlocks);
  PutI32(out, static_cast<int32_t>(chosen.size()));
  for (const ControlData* record : chosen) {
    const ControlValue& value = record->value;
    // Only the first field of a region control is translated; its other fields are stored as they
    // are. ReadLegacyBinary undoes this with PCRTypeToUserChoice.
    PutI32(out, record->identifier);
    PutI32(out, filter.IsPixelChooserRegionID(record->identifier) ? filter.UserChoiceToPCRType(value.first)
                                                                  : value.first);
    PutI32(out, value.second);
    PutI32(out, value.third);
    PutU8(out, value.alpha);
    PutU8(out, value.red);
    PutU8(out, value.green);
    PutU8(out, value.blue);
  }
  return out;
}

uint32_t ReadLegacyBinary(std::span<const uint8_t> bytes, const PresetFilterHooks& filter, PresetRecordSet& preset) {
  BigEndianCursor in(bytes);
  const int16_t version = in.ReadI16();
  if (in.Failed()) return preset.mError = kPresetBinaryReadFailed;
  if (version >= kFirstUnknownVersion) return preset.mError = kPresetTooNew;

  std::string presetName = in.ReadPascalString();
  std::string filterName = in.ReadPascalString();
  // The version is tested first so that the flag byte is consumed only where it exists. A version
  // 1 file goes from the filter name straight to the record count.
  const bool sharesLightRays = version >= kFirstVersionWithLightRays && in.ReadU8() != 0;
  std::vector<PresetBlock> special;
  std::vector<PresetBlock> freehand;
  if (in.Failed() || (version >= kFirstVersionWithSpecialBlocks && !ReadBlocks(in, special)) ||
      (version >= kFirstVersionWithFreehandBlocks && !ReadBlocks(in, freehand)))
    return preset.mError = kPresetBinaryReadFailed;

  const int32_t count = in.ReadI32();
  if (in.Failed()) return preset.mError = kPresetBinaryReadFailed;
  std::vector<ControlData> records;
  // A count of zero or below is accepted and gives a preset without records.
  if (count > 0) {
    // Every record takes at least its 4-byte identifier.
    if (static_cast<size_t>(count) > in.Remaining() / 4 || static_cast<size_t>(count) > kMaxPresetRecords)
      return preset.mError = kPresetBinaryReadFailed;
    // Placeholders take 4 bytes instead of 20, so the count may exceed the full records present.
    // With 100 bytes left and a count of 20, room for 100 / 20 + 1 = 6 is reserved.
    records.reserve(std::min(static_cast<size_t>(count), in.Remaining() / kRecordBytes + 1));
    for (int32_t i = 0; i < count; ++i) {
      const int32_t identifier = in.ReadI32();
      // A placeholder is its identifier alone: no value follows it, yet it uses up one of the
      // count.
      if (identifier == kPlaceholderRecordId) continue;
      ControlData record(identifier);
      const int32_t first = in.ReadI32();
      record.value.second = in.ReadI32();
      record.value.third = in.ReadI32();
      record.value.alpha = in.ReadU8();
      record.value.red = in.ReadU8();
      record.value.green = in.ReadU8();
      record.value.blue = in.ReadU8();
      if (in.Failed()) return preset.mError = kPresetBinaryReadFailed;
      // Translated after the failure check, so the filter is not asked about zeros from a failed
      // read.
      record.value.first = filter.IsPixelChooserRegionID(identifier) ? filter.PCRTypeToUserChoice(first) : first;
      records.push_back(std::move(record));
    }
    if (in.Failed()) return preset.mError = kPresetBinaryReadFailed;
  }

  // Nothing from here on can reject the input, so the preset takes over the new content as a
  // whole.
  preset.mVersion = version;
  preset.SetPresetName(std::move(presetName));
  preset.SetFilterName(std::move(filterName));
  preset.mSharesLightRays = sharesLightRays;
  preset.mSpecialBlocks = std::move(special);
  preset.mFreehandBlocks = std::move(freehand);
  preset.ClearRecords();
  for (ControlData& record : records) preset.AppendRecord(std::move(record));
  preset.mError = kPresetNoError;
  return kPresetNoError;
}

// Content that cannot be read gives the same error code as damaged content.
uint32_t ReadLegacyBinaryFile(FileDescriptor& file, const PresetFilterHooks& filter, PresetRecordSet& preset) {
  FileData data(file, 0, kLegacyPresetCreator, kLegacyPresetFileType);
  const std::optional<std::vector<uint8_t>> content = data.ReadContent(kMaxPresetFileBytes);
  if (!content) return preset.mError = kPresetBinaryReadFailed;
  return ReadLegacyBinary(*content, filter, preset);
}

int32_t WriteLegacyBinaryFile(FileDescriptor& file, const PresetRecordSet& preset, const PresetFilterHooks& filter,
                              const LegacyWriteSelection& selection) {
  const std::vector<uint8_t> bytes = WriteLegacyBinary(preset, filter, selection);
  FileData data(file, 3, kLegacyPresetCreator, kLegacyPresetFileType);
  return data.WriteContent(bytes.data(), bytes.size());
}

}  // namespace krv::presets
