/*
 * Checks the big-endian binary preset layout by building files byte by byte and comparing them
 * with what the writer makes and the reader accepts. A version 6 file holds the version, two
 * length-prefixed names, a light-rays byte, a list of special blocks, a list of freehand blocks, a
 * record count and the records. Header, PutEnd and PutRecord build these pieces and must be called
 * in file order, because nothing in the file marks where a piece begins. Reading either replaces
 * the content of the caller's preset or, on failure, changes only its error code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/FileDescriptor.h"
#include "platform/presets/BigEndianCursor.h"
#include "platform/presets/LegacyBinaryPreset.h"
#include "platform/presets/PresetFilterHooks.h"
#include "platform/presets/PresetLimits.h"
#include "support/TempFolder.h"

namespace {

using namespace krv::presets;
using Bytes = std::vector<uint8_t>;

// Region choices are stored shifted by 10 so a missing mapping shows.
class RegionFilter : public PresetFilterHooks {
 public:
  bool IsPixelChooserRegionID(int32_t id) const override { return id == 0x610001; }
  int32_t UserChoiceToPCRType(int32_t choice) const override { return choice + 10; }
  int32_t PCRTypeToUserChoice(int32_t stored) const override { return stored - 10; }
};

PresetRecordSet TwoRecordPreset() {
  PresetRecordSet preset;
  preset.SetPresetName("Current");
  preset.SetFilterName("Glow");
  preset.SetSliderValue(7, "Amount", -12, kTypeSlider);
  preset.SetColorValue(9, "Tint", 0xAA, 1, 2, 3, kTypeColor);
  return preset;
}

// Header of a file with the given version, names and light-rays byte, up to the blocks.
Bytes Header(int16_t version, bool lightRays = true) {
  Bytes out;
  PutI16(out, version);
  PutPascalString(out, "P");
  PutPascalString(out, "Glow");
  // Version 1 has no light-rays byte, so its header is 9 bytes long, against 10 from version 2 on.
  if (version >= 2 && lightRays) PutU8(out, 1);
  return out;
}

// A block list has no count. It ends with a block of identifier 0 and size 0, so a version 6 file
// needs this twice, once for each list.
void PutEnd(Bytes& out) {
  PutI32(out, 0);
  PutI32(out, 0);
}

// A record takes 20 bytes: the identifier, three 32-bit values and four colour bytes. The colour
// bytes 0 to 3 are filler here.
void PutRecord(Bytes& out, int32_t id, int32_t first, int32_t second = 0) {
  PutI32(out, id);
  PutI32(out, first);
  PutI32(out, second);
  PutI32(out, 0);
  for (int i = 0; i < 4; ++i) PutU8(out, static_cast<uint8_t>(i));
}

// The total is 2 for the version, 8 and 5 for the names, 1 for light rays, 8 for each empty list,
// 4 for the count and 20 for each record: 76. Names and types of records take no space.
TEST(LegacyBinaryPreset, TwoRecordsWithoutBlocksAre76BytesInTheOldLayout) {
  const Bytes bytes = WriteLegacyBinary(TwoRecordPreset(), PresetFilterHooks(), {});
  Bytes expected = {0, 6, 7, 'C', 'u', 'r', 'r', 'e', 'n', 't', 4, 'G', 'l', 'o', 'w', 0};
  PutEnd(expected);
  PutEnd(expected);
  PutI32(expected, 2);
  PutI32(expected, 7);
  PutI32(expected, 0);
  // The slider's -12 goes into the second value field, while a colour leaves all three at zero and
  // uses only its four bytes.
  PutI32(expected, -12);
  PutI32(expected, 0);
  expected.insert(expected.end(), {0, 0, 0, 0});
  PutI32(expected, 9);
  PutI32(expected, 0);
  PutI32(expected, 0);
  PutI32(expected, 0);
  expected.insert(expected.end(), {0xAA, 1, 2, 3});
  ASSERT_EQ(bytes.size(), 76u);
  EXPECT_EQ(bytes, expected);
}

TEST(LegacyBinaryPreset, ReadsBackValuesAndBlocksButNoNamesOrTypes) {
  PresetRecordSet source = TwoRecordPreset();
  source.mSharesLightRays = true;
  source.mSpecialBlocks.push_back({0x41424344, {1, 2, 3}});
  source.mFreehandBlocks.push_back({3, {9, 9}});
  const Bytes bytes = WriteLegacyBinary(source, PresetFilterHooks(), {});

  PresetRecordSet read;
  ASSERT_EQ(ReadLegacyBinary(bytes, PresetFilterHooks(), read), kPresetNoError);
  EXPECT_EQ(read.mVersion, 6);
  EXPECT_EQ(read.PresetName(), "Current");
  EXPECT_EQ(read.FilterName(), "Glow");
  EXPECT_TRUE(read.mSharesLightRays);
  EXPECT_EQ(read.mSpecialBlocks, source.mSpecialBlocks);
  EXPECT_EQ(read.mFreehandBlocks, source.mFreehandBlocks);
  ASSERT_EQ(read.Records().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read.Records()[i].identifier, source.Records()[i].identifier);
    EXPECT_EQ(read.Records()[i].value, source.Records()[i].value);
    // The layout stores neither names nor types, so a record read back has an empty name and the
    // unset type.
    EXPECT_EQ(read.Records()[i].name, "");
    EXPECT_EQ(read.Records()[i].type, kTypeUnset);
  }
}

TEST(LegacyBinaryPreset, RegionChoicesAreMappedBothWays) {
  PresetRecordSet source;
  source.SetPopupValue(0x610001, "Region", 2, kTypePopup);
  const Bytes bytes = WriteLegacyBinary(source, RegionFilter(), {});
  // The file ends with its single 20-byte record, so 16 bytes from the end lies just past the
  // identifier, at the first value. Choice 2 is stored there as 12.
  BigEndianCursor in(std::span<const uint8_t>(bytes).subspan(bytes.size() - 16));
  EXPECT_EQ(in.ReadI32(), 12);
  PresetRecordSet read;
  ASSERT_EQ(ReadLegacyBinary(bytes, RegionFilter(), read), kPresetNoError);
  EXPECT_EQ(read.Records()[0].value.first, 2);
}

TEST(LegacyBinaryPreset, HeaderCountIsTheNumberOfRecordsWritten) {
  PresetRecordSet source = TwoRecordPreset();
  source.SetSliderValue(11, "Third", 1, kTypeSlider);
  LegacyWriteSelection selection;
  // The selection works as a filter: 1234 matches no record and is not counted, and the records
  // keep the preset's order, 7 before 11, whatever order is asked for.
  selection.identifiers = std::vector<int32_t>{11, 7, 1234};
  const Bytes bytes = WriteLegacyBinary(source, PresetFilterHooks(), selection);
  PresetRecordSet read;
  ASSERT_EQ(ReadLegacyBinary(bytes, PresetFilterHooks(), read), kPresetNoError);
  ASSERT_EQ(read.Records().size(), 2u);
  EXPECT_EQ(read.Records()[0].identifier, 7);
  EXPECT_EQ(read.Records()[1].identifier, 11);
  // The whole file is those two records: nothing trails the last one.
  EXPECT_EQ(bytes.size(), 2 + 8 + 5 + 1 + 16 + 4 + 2 * 20u);

  selection.identifiers.reset();
  // Without identifiers every record is eligible, and the limit alone cuts the three down to one.
  // The count in the header must follow, or the reader would run past the end.
  selection.limit = 1;
  ASSERT_EQ(ReadLegacyBinary(WriteLegacyBinary(source, PresetFilterHooks(), selection), PresetFilterHooks(), read),
            kPresetNoError);
  EXPECT_EQ(read.Records().size(), 1u);
}

TEST(LegacyBinaryPreset, OlderVersionsHaveFewerHeaderFields) {
  Bytes v1 = Header(1);
  // In version 1 the record count comes directly after the names, with no block lists between
  // them.
  PutI32(v1, 1);
  PutRecord(v1, 5, 42);
  PresetRecordSet read;
  ASSERT_EQ(ReadLegacyBinary(v1, PresetFilterHooks(), read), kPresetNoError);
  EXPECT_FALSE(read.mSharesLightRays);
  ASSERT_EQ(read.Records().size(), 1u);
  EXPECT_EQ(read.Records()[0].value.first, 42);

  // Version 4: special blocks but no freehand list; a placeholder record is 4 bytes.
  Bytes v4 = Header(4);
  PutI32(v4, 77);
  PutI32(v4, 2);
  v4.insert(v4.end(), {5, 6});
  PutEnd(v4);
  // The count of 3 includes the placeholder, which is read past but not kept, so two records
  // remain.
  PutI32(v4, 3);
  PutI32(v4, kPlaceholderRecordId);
  PutRecord(v4, 5, 1);
  PutRecord(v4, 6, 2);
  ASSERT_EQ(ReadLegacyBinary(v4, PresetFilterHooks(), read), kPresetNoError);
  EXPECT_TRUE(read.mSharesLightRays);
  ASSERT_EQ(read.mSpecialBlocks.size(), 1u);
  EXPECT_EQ(read.mSpecialBlocks[0].bytes, (Bytes{5, 6}));
  EXPECT_TRUE(read.mFreehandBlocks.empty());
  ASSERT_EQ(read.Records().size(), 2u);
  EXPECT_EQ(read.Records()[1].identifier, 6);

  Bytes empty = Header(6);
  PutEnd(empty);
  PutEnd(empty);
  PutI32(empty, 0);
  // The two records from the previous read must disappear, as a successful read replaces the list.
  ASSERT_EQ(ReadLegacyBinary(empty, PresetFilterHooks(), read), kPresetNoError);
  EXPECT_TRUE(read.Records().empty());
}

// Each damaged or hostile file fails with its code and leaves the caller's preset as it was.
TEST(LegacyBinaryPreset, DamagedFilesFailAndChangeNothing) {
  struct Case {
    const char* what;
    Bytes bytes;
    uint32_t error;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, kPresetBinaryReadFailed});
  cases.push_back({"one byte", {0}, kPresetBinaryReadFailed});
  {
    Bytes b = Header(7);
    cases.push_back({"newer version", b, kPresetTooNew});
    // Two bytes are enough to refuse a newer version, so the version is judged before the missing
    // names are noticed.
    cases.push_back({"version 7 alone", {0, 7}, kPresetTooNew});
  }
  {
    // The length byte promises 200 characters and only one follows.
    Bytes b = {0, 6, 200, 'a'};
    cases.push_back({"name past the end", b, kPresetBinaryReadFailed});
  }
  {
    Bytes b = Header(6);
    PutI32(b, 1);
    PutI32(b, 0x7FFFFFFF);
    cases.push_back({"block of 2 GiB in a short file", b, kPresetBinaryReadFailed});
  }
  {
    Bytes b = Header(6);
    PutI32(b, 1);
    // The rest of this file is complete, with both end marks and a count, so the negative size
    // alone must cause the failure.
    PutI32(b, -8);
    PutEnd(b);
    PutEnd(b);
    PutI32(b, 0);
    cases.push_back({"negative block size", b, kPresetBinaryReadFailed});
  }
  {
    Bytes b = Header(6);
    PutI32(b, 1);
    PutI32(b, 0);
    // This is the identifier of another block with its size missing; the empty block before it is
    // valid.
    PutI32(b, 2);
    cases.push_back({"cut off before the end mark", b, kPresetBinaryReadFailed});
  }
  {
    Bytes b = Header(6);
    PutEnd(b);
    PutI32(b, 5);
    PutI32(b, 0);
    cases.push_back({"freehand list cut off", b, kPresetBinaryReadFailed});
  }
  {
    Bytes b = Header(6);
    PutEnd(b);
    PutEnd(b);
    // The claimed count is checked against a file that holds just one record.
    PutI32(b, 0x7FFFFFFF);
    PutRecord(b, 1, 1);
    cases.push_back({"record count beyond the file", b, kPresetBinaryReadFailed});
  }
  {
    Bytes b = Header(6);
    PutEnd(b);
    PutEnd(b);
    PutI32(b, 2);
    PutRecord(b, 1, 1);
    // Only 8 of the second record's 20 bytes are present. The first record is sound but must not
    // reach the caller's preset.
    PutI32(b, 2);
    PutI32(b, 5);
    cases.push_back({"second record cut off", b, kPresetBinaryReadFailed});
  }
  {
    Bytes b = Header(6);
    PutEnd(b);
    PutEnd(b);
    cases.push_back({"no record count", b, kPresetBinaryReadFailed});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh filled preset, so leftovers from an earlier failure cannot
    // influence it.
    PresetRecordSet preset = TwoRecordPreset();
    preset.mVersion = 6;
    EXPECT_EQ(ReadLegacyBinary(c.bytes, PresetFilterHooks(), preset), c.error);
    EXPECT_EQ(preset.mError, c.error);
    EXPECT_EQ(preset.mVersion, 6);
    EXPECT_EQ(preset.PresetName(), "Current");
    ASSERT_EQ(preset.Records().size(), 2u);
    EXPECT_EQ(preset.Records()[0].value.second, -12);
  }
}

TEST(LegacyBinaryPreset, FilesAreWrittenWholeAndOversizedFilesRefused) {
  krvtest::TempFolder folder;
  FileDescriptor file((folder.path() / "a.kvp").c_str());
  ASSERT_EQ(WriteLegacyBinaryFile(file, TwoRecordPreset(), PresetFilterHooks(), {}), 0);
  EXPECT_EQ(std::filesystem::file_size(folder.path() / "a.kvp"), 76u);
  PresetRecordSet read;
  ASSERT_EQ(ReadLegacyBinaryFile(file, PresetFilterHooks(), read), kPresetNoError);
  EXPECT_EQ(read.Records().size(), 2u);

  {
    std::ofstream big(folder.path() / "big.kvp", std::ios::binary);
    // Seeking to the limit and putting one byte makes the file exactly one byte too large. The
    // block closes the stream, so the full size is on disk before the read.
    big.seekp(static_cast<std::streamoff>(kMaxPresetFileBytes));
    big.put(0);
  }
  FileDescriptor bigFile((folder.path() / "big.kvp").c_str());
  EXPECT_EQ(ReadLegacyBinaryFile(bigFile, PresetFilterHooks(), read), kPresetBinaryReadFailed);
  // The two records read from the good file are still there after the refusal.
  EXPECT_EQ(read.Records().size(), 2u);

  FileDescriptor missing((folder.path() / "none.kvp").c_str());
  EXPECT_EQ(ReadLegacyBinaryFile(missing, PresetFilterHooks(), read), kPresetBinaryReadFailed);
}

}  // namespace
