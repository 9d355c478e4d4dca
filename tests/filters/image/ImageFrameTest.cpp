// The frame of the image, edge and spot filters: the seventeen members' constants against
// their published answers and the shell's filter table, the tables it puts together, the
// amount of the chooser mix in each build and the tile-seeded random stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/image/common/ImageFamily.h"
#include "filters/image/common/ImageFamilyFilter.h"
#include "filters/image/common/TileSeededRandom.h"
#include "image/BuildPixel.h"
#include "platform/math/random/KRVRandomAdvanced.h"
#include "platform/strings/StringLists.h"
#include "shell/common/FilterTable.h"

namespace {

using imagefamily::Identity;
using pixelchooser::PCVariant;

// The rows below fill this struct by position, so a new field has to go at the same place in all
// seventeen rows. Fields that differ for only one or two members, such as the 16-bit or drop
// shadow answers, are not stored here; the test derives them from the identifier.
struct Published {
  int32_t id;
  const char* name;
  const char* category;
  int nameString, params;
  int32_t outFlags;
  bool compare, showOverlay;
  PCVariant variant;
  std::vector<int32_t> ezMode;                  // without the -1
  std::vector<std::pair<int, int32_t>> stored;  // control -> stored identifier, the others 0
  int lastStored;                               // the last control of the stored range
  std::string trackerItems;                     // after "None|PixelChooser"
  int fieldDefault, fieldPopup, rtLayers;
  bool preGeometrics;
};

const char* const kImage = "KRV Image";
const char* const kEdges = "KRV Edges";
const std::string kPositions = "Position 1|Position 2|Position 3|Position 4|Offset";

// Pairs consecutive controls with consecutive stored identifiers, both ends included: Run(9, 16,
// 1) gives {9, 1}, {10, 2} and so on up to {16, 8}. If first is greater than last the result is
// empty.
std::vector<std::pair<int, int32_t>> Run(int first, int last, int32_t from) {
  std::vector<std::pair<int, int32_t>> v;
  for (int c = first; c <= last; ++c) v.push_back({c, from + (c - first)});
  return v;
}

// Takes the first list by value, so the caller's list stays as it was and the copy grows. Nothing
// is sorted or checked for duplicates: the test writes each pair to the slot of its control, so
// order matters only if a control comes twice, and then the later pair wins.
std::vector<std::pair<int, int32_t>> Join(std::vector<std::pair<int, int32_t>> a,
                                          const std::vector<std::pair<int, int32_t>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Transcribed from each filter's published answers.
const std::vector<Published>& AllPublished() {
  // Built once, on the first call, and shared by both table tests. The lists write one parameter
  // as 116 in some rows and 0x74 in others; the two are the same number.
  static const std::vector<Published> sAll = {
      {181, "KRV Vavi Dededidezo", kEdges, 171, 98, 4, true, true, PCVariant::A,
       {0x920043, 0x920044, 0x920045, 0x920046, 0x920047, 0x920048, 0x920049, 0x920029, 0x920027, 0x92002A, 0x92002C,
        0x92002E, 0x920030, 0x92008D, 0x920032, 0x920034, 0x920035, 0x920036, 0x920042, 0x920028, 116},
       {{1, 0x840013}, {9, 1}, {10, 2}, {11, 3}, {12, 4}, {13, 5}, {14, 6}, {15, 14}, {16, 7}, {19, 8}, {20, 9},
        {21, 10}, {22, 11}, {24, 12}, {28, 13}},
       28, kPositions, 0, 3, 1, true},
      {182, "KRV MinMax", kImage, 172, 85, 0, true, true, PCVariant::A, {1, 2, 3, 4, 5, 0x7E0006, 0x74}, {}, 0, "",
       1, 3, 1, false},
      {250, "KRV Alpha Map", kImage, 241, 73, 0, false, false, PCVariant::A, {0x71008D, 0x71008E, 0x71008F, 116},
       {{1, 0x840013}, {2, 1}, {4, 2}}, 4, "", 0, 3, 2, true},
      {251, "KRV Channel Noise", kImage, 242, 84, 4, true, true, PCVariant::A,
       {0x7E000D, 0x7E000E, 0x7E000F, 0x7E0010, 0x84001B, 0x7E0011, 0x7E0012, 116},
       Join({{1, 0x840013}}, Run(9, 16, 1)), 16, "", 0, 3, 1, true},
      {252, "KRV Composite", kImage, 243, 81, 0, true, true, PCVariant::A, {0x7E000C, 0x7E0009, 0x7E000A, 0x7E000B, 116},
       Join({{1, 0x840013}}, Run(10, 12, 1)), 12, "", 0, 3, 2, true},
      {253, "KRV Median", kImage, 244, 84, 0, true, true, PCVariant::A,
       {0x7A00C0, 0x7A00C1, 0x7A00C2, 0x7A00C3, 0x840027, 0x840028, 0x74},
       {{1, 0x840013}, {9, 1}, {10, 2}, {11, 3}, {12, 4}, {15, 5}}, 15, "", 0, 3, 1, true},
      {254, "KRV Noise", kImage, 245, 82, 4, true, true, PCVariant::A,
       {0x7E0013, 0x7E000D, 0x84001B, 0x7E0011, 0x7E0012, 116}, Join({{1, 0x840013}}, Run(9, 14, 1)), 14, "", 0, 3,
       1, true},
      {255, "KRV Simple Wire Removal", kImage, 246, 83, 0, true, false, PCVariant::A,
       {0x7E0014, 0x7E0016, 0x7E0018, 0x7E0019, 0x7E001A, 0x7E001B, 0x7E001C, 0x74},
       Join({{1, 0x840013}}, Run(8, 14, 1)), 14, "Point A|Point B", 1, 2, 2, false},
      {256, "KRV Burn Edges", kEdges, 247, 86, 0, false, true, PCVariant::A,
       {0x92007D, 0x92007E, 0x92008B, 0x92007F, 0x920080, 0x920081, 0x920082, 0x920083, 0x920084, 0x920085, 0x920086,
        0x920087, 0x920088, 0x74},
       Join({{1, 0x840013}, {3, 1}, {5, 2}}, Run(7, 17, 3)), 17, "", 1, 2, 1, true},
      {257, "KRV Razidiri Ruze", kEdges, 248, 99, 0, true, false, PCVariant::A,
       {0x920023, 0x920024, 0x920001, 0x84002A, 0x920002, 0x92001C, 0x920004, 0x92001D, 0x920006, 0x92001E, 0x920008,
        0x92001F, 0x92008D, 0x920022, 0x920021, 116},
       Join(Join({{1, 0x840013}, {10, 2}, {12, 1}}, Run(19, 26, 4)), {{28, 15}, {29, 13}}), 29, kPositions, 0, 3, 1,
       true},
      {258, "KRV Veruz Oriz", kEdges, 249, 174, 0x100004, true, false, PCVariant::A,
       {0x920012, 0x920001, 0x920025, 0x92001B, 0x920019, 0x92001A, 0x920026, 0x84002A, 0x920002, 0x92000A, 0x92000E,
        0x920004, 0x92000B, 0x92000F, 0x920006, 0x92000C, 0x920010, 0x920008, 0x92000D, 0x920011, 0x92008D, 0x840029,
        0x74},
       {{1, 0x840013}, {10, 1}, {17, 2}, {18, 3}, {20, 4}, {21, 5}, {23, 6}, {24, 7}, {26, 8}, {27, 9}, {31, 10},
        {32, 11}, {33, 12}, {34, 13}, {36, 14}, {38, 15}},
       38, kPositions, 0, 3, 2, false},
      {259, "KRV Sparkle Edges", kEdges, 250, 95, 4, false, true, PCVariant::A,
       {0x920067, 0x920068, 0x920069, 0x92006A, 0x92006B, 0x92006C, 0x92006D, 0x92006E, 0x92006F, 0x920070,
        0x920071, 0x920072, 0x920073, 0x920074, 0x920075, 0x920076, 0x920077, 0x920078, 0x92007A, 0x92007B,
        0x84001B, 0x74, 0x840026},
       Join({{1, 0x840013}}, Run(3, 24, 1)), 24, "", 0, 3, 2, true},
      {260, "KRV Vova Ziza", kEdges, 251, 96, 0, true, true, PCVariant::B,
       {0x920023, 0x920039, 0x920021, 116, 0x920027, 0x920029, 0x92002A, 0x92002C, 0x92002E, 0x920030, 0x92008D,
        0x920032, 0x920033, 0x920034, 0x920035, 0x920036, 0x920028},
       {{1, 0x840013}, {10, 3}, {12, 4}, {13, 5}, {14, 6}, {15, 7}, {17, 8}, {18, 9}, {19, 10}, {20, 11}, {24, 1},
        {25, 2}, {26, 12}},
       26, kPositions, 0, 3, 1, false},
      {261, "KRV Ruve Vovudir", kEdges, 252, 93, 0, true, true, PCVariant::A,
       {0x920037, 0x920038, 116, 0x920027, 0x920029, 0x92002A, 0x92002C, 0x92002E, 0x920030, 0x92008D, 0x920032,
        0x920033, 0x920034, 0x920035, 0x920036, 0x920028},
       Join(Join({{1, 0x840013}, {10, 1}}, Run(12, 15, 2)), Join(Run(17, 21, 6), {{23, 11}, {24, 12}})), 24,
       kPositions, 0, 3, 1, false},
      {262, "KRV Rivu Dozid", kEdges, 253, 92, 0, false, true, PCVariant::A,
       {0x92003A, 0x920041, 0x92003B, 0x92003C, 0x92003D, 0x92003E, 0x92003F, 0x920040, 0x74, 0x920027, 0x920029,
        0x92002A, 0x92002C, 0x92002E, 0x920030, 0x92008D, 0x920032, 0x920034, 0x920035, 0x920036, 0x920028},
       {{1, 0x840013}, {4, 1}, {6, 2}, {7, 3}, {8, 4}, {9, 5}, {11, 7}, {12, 13}, {13, 14}, {14, 16}, {16, 6},
        {18, 8}, {19, 9}, {20, 10}, {21, 11}, {22, 12}, {23, 15}},
       23, kPositions, 0, 3, 1, false},
      {263, "KRV Rode Zadodo", kEdges, 254, 100, 0, true, true, PCVariant::A,
       {0x92004A, 0x92004B, 0x92004C, 0x92004D, 0x92004E, 0x92004F, 0x920050, 0x920051, 0x920052, 0x920053, 116,
        0x920027, 0x920029, 0x92002A, 0x92002C, 0x92002E, 0x920030, 0x92008D, 0x920032, 0x920033, 0x920034, 0x920035,
        0x920028},
       Join(Join({{1, 0x840013}, {10, 1}}, Run(12, 15, 2)), Join(Run(17, 20, 6), Run(22, 31, 10))), 31, kPositions,
       0, 3, 1, false},
      {264, "KRV Wiggle Edges", kEdges, 255, 93, 4, false, true, PCVariant::A,
       {0x920054, 0x920056, 0x920057, 0x920058, 0x920066, 0x920055, 0x920059, 0x92005A, 0x92005B, 0x92005C, 0x92005D,
        0x920061, 0x920062, 0x84001B, 0x74},
       Join(Join({{1, 0x840013}, {3, 1}, {4, 3}, {5, 4}, {6, 5}, {8, 2}}, Run(9, 12, 6)),
            Join({{13, 19}}, Run(14, 22, 10))),
       23, "", 0, 3, 1, true},
  };
  return sAll;
}

// Checks that a list ends in the -1 that closes it and returns what stands before it, so a list of
// -1 alone gives an empty vector. An entirely empty list is reported as a failure and left early,
// because back() and end() - 1 need at least one element.
std::vector<int32_t> Listed(std::span<const int32_t> list) {
  EXPECT_FALSE(list.empty());
  if (list.empty()) return {};
  EXPECT_EQ(list.back(), -1);
  return {list.begin(), list.end() - 1};
}

// Walks the published rows and compares each with the family's identity record, then with the
// shell's filter table and the identity the family frame builds from that record. All three have
// to agree on the display name.
TEST(ImageFamily, SeventeenMembersAnswerAsPublished) {
  // The loop visits only published rows, so a member added to the family alone would go unnoticed
  // without this comparison of the sizes.
  ASSERT_EQ(imagefamily::Identities().size(), AllPublished().size());
  for (const Published& p : AllPublished()) {
    SCOPED_TRACE(p.name);
    const Identity* identity = imagefamily::FindIdentity(p.id);
    // The pointer is dereferenced from here on. A failed ASSERT leaves the whole test, so the
    // members after this one are not checked in that run.
    ASSERT_NE(identity, nullptr);
    EXPECT_STREQ(identity->displayName, p.name);
    EXPECT_STREQ(identity->category, p.category);
    EXPECT_EQ(identity->nameString, p.nameString);
    // nameString is a row number in the filter name list, and the row it picks has to hold the
    // display name itself.
    EXPECT_EQ(std::string(FilterNameStringRow(size_t(p.nameString))), p.name);
    EXPECT_EQ(identity->paramCount, p.params);
    EXPECT_EQ(identity->outFlags, p.outFlags);
    // The comparison on the right gives true or false, so this expects the answer to be set for
    // member 258 and unset for the others. The lines below that compare with p.id work the same
    // way.
    EXPECT_EQ(identity->audioOutFlags, p.id == 258);
    EXPECT_EQ(identity->compare, p.compare);
    EXPECT_EQ(identity->showOverlayFlags.has_value(), p.showOverlay);
    // Members without the "Show Overlay Controls" row hold no value here, and the optional may be
    // read only when it has one.
    if (identity->showOverlayFlags) {
      EXPECT_EQ(*identity->showOverlayFlags, 0x02);
    }
    EXPECT_EQ(identity->chooser, p.variant);
    EXPECT_EQ(identity->reactorSlots, p.id == 258 ? 3 : 0);
    EXPECT_EQ(Listed(identity->ezModeControls), p.ezMode);
    EXPECT_TRUE(Listed(identity->checkOutControls).empty());
    // The list is indexed by control number, so it needs lastStored + 1 slots. For member 250,
    // with lastStored 4, it becomes {0, 0x840013, 1, 0, 2}. A lastStored of 0 means that no range
    // is stored and gives an empty list, as for member 182.
    std::vector<int32_t> stored(size_t(p.lastStored > 0 ? p.lastStored + 1 : 0), 0);
    // Each control must be at most lastStored, since it is used directly as an index. The range
    // may reach past the last pair: in "KRV Wiggle Edges" control 22 gets 18, while control 23 is
    // in the range and stays 0.
    for (auto [control, id] : p.stored) stored[size_t(control)] = id;
    EXPECT_EQ(std::vector<int32_t>(identity->historicalIDs.begin(), identity->historicalIDs.end()), stored);
    std::string items;
    // The bar goes in only before the second and later items, so one string can be compared and a
    // member without own targets gives an empty one.
    for (const FamilyTrackerTarget& target : identity->trackerTargets)
      items += (items.empty() ? "" : "|") + std::string(target.item);
    EXPECT_EQ(items, p.trackerItems);
    EXPECT_EQ(identity->fieldRenderDefault, p.fieldDefault);
    EXPECT_EQ(identity->fieldRenderPopupContent, p.fieldPopup);
    EXPECT_EQ(identity->rtLayers, p.rtLayers);
    EXPECT_EQ(identity->preGeometrics, p.preGeometrics);
    // From here to the title matte the expected values are exceptions by identifier. A new member
    // falls under the general case unless its identifier is added to these conditions.
    EXPECT_EQ(identity->renders16Bit, p.id != 253);
    EXPECT_EQ(identity->smallNumberParams, p.id == 182);
    EXPECT_EQ(identity->supervisesAll, p.id == 250);
    EXPECT_EQ(identity->supervisesChooser, p.id != 250);
    EXPECT_EQ(identity->chooserOptions, p.id == 250 ? 64u : 0u);
    EXPECT_EQ(identity->dropShadow, p.id != 252 && p.id != 255);
    EXPECT_EQ(identity->titleMatte, p.id != 255);

    const FilterTableEntry* entry = FindFilterTableEntry(p.id);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->displayName, p.name);
    EXPECT_STREQ(entry->category, p.category);
    const FamilyIdentity family = imagefamily::FamilyIdentityOf(*identity);
    EXPECT_STREQ(family.presetTitle, p.name);
    EXPECT_EQ(family.thumbnailId, 9000);
    EXPECT_TRUE(family.trackerDrivesChooser);
  }
  // 249 and 265 lie directly below and above the run 250 to 264, so the search has to answer null
  // there instead of a neighbouring member.
  EXPECT_EQ(imagefamily::FindIdentity(249), nullptr);
  EXPECT_EQ(imagefamily::FindIdentity(265), nullptr);
}

// Each member's table with as many own rows as its count leaves: the header, "Compare" (six
// rows), "Show Overlay Controls" at control 8 or 2 (or none), the own rows, 37 tracker rows,
// the chooser's 30 rows or variant B's 31, and the 68 Beat Reactor rows of "KRV Veruz Oriz".
TEST(ImageFamily, TablesFollowTheMembersRows) {
  for (const Published& p : AllPublished()) {
    SCOPED_TRACE(p.name);
    // The number of rows before the filter's own: the two leading rows, then the optional blocks.
    // With both blocks it is 9, with "Compare" alone 8, with the overlay row alone 3, with neither
    // 2.
    const size_t head = 2 + (p.compare ? 6 : 0) + (p.showOverlay ? 1 : 0);
    const size_t chooserRows = p.variant == PCVariant::B ? 31 : 30;
    const size_t reactorRows = p.id == 258 ? 68 : 0;
    // The own rows are what the published count leaves over. Member 181 has 98 - 9 - 37 - 30 = 22
    // of them, member 258 has 174 - 8 - 37 - 30 - 68 = 31. The subtraction is unsigned, so params
    // must be at least the sum of the fixed blocks.
    const std::vector<AEParamInfo> own(size_t(p.params) - head - 37 - chooserRows - reactorRows,
                                       familytable::OwnRow(0x920099, "Own", 1));
    const std::vector<AEParamInfo> table =
        ImageFamilyFilter::BuildTable(p.id, own, p.id == 258 ? "Unused|Cycle Phase|Ramp Stretch" : nullptr);
    ASSERT_EQ(int(table.size()), p.params);
    EXPECT_EQ(table[1].mParamID, 1u);
    EXPECT_STREQ(table[1].mName, p.name);
    // Row 2 belongs to whichever block comes first: "Compare", else the overlay row, else the
    // first own row. Member 250 has neither block and shows the placeholder 0x920099 here.
    EXPECT_EQ(table[2].mParamID, p.compare ? 0x9B0005u : p.showOverlay ? 0x84002Eu : 0x920099u);
    if (p.compare) {
      EXPECT_EQ(table[7].mParamID, 0x9B0006u);
    }
    // The overlay row is the last one before the own rows, so its index follows from head: 8
    // behind the six "Compare" rows, 2 without them.
    if (p.showOverlay) {
      EXPECT_EQ(table[head - 1].mParamID, 0x84002Eu);
      EXPECT_EQ(table[head - 1].mFlags, 0x02);
      EXPECT_EQ(head - 1, p.compare ? 8u : 2u);
    }
    // From here on the positions build on each other: the tracker follows the own rows, the
    // chooser follows the tracker's 37 rows, and each block is checked at its first and last row.
    // A row too many or too few in one block shifts all the later ones.
    const size_t tracker = head + own.size();
    EXPECT_EQ(table[tracker].mParamID, 0x400828u);
    EXPECT_EQ(table[tracker + 36].mParamID, 0x400829u);
    const size_t chooser = tracker + 37;
    EXPECT_EQ(table[chooser].mParamID, 0x610021u);
    // Compares two truth values: variant B has the apply row directly after the chooser's first
    // row, which makes its 31 rows, and variant A must have some other row there.
    EXPECT_EQ(table[chooser + 1].mParamID == pixelchooser::kApplyID, p.variant == PCVariant::B);
    EXPECT_EQ(table[chooser + chooserRows - 1].mParamID, 0x61001Cu);
    // Member 258 alone has rows after the chooser, so its reactor block has to start right behind
    // the chooser's last row and run to the end of the table.
    if (reactorRows > 0) {
      EXPECT_EQ(table[chooser + chooserRows].mParamID, 0xCA4u);
      EXPECT_EQ(table.back().mParamID, 0xBBAu);
    }
  }
}

// The chooser mix of the integer builds takes "Mix with Original" x 256 as a whole number;
// the uniform mixes and the float build take it as it is.
TEST(ImageFamily, MapMixAmountIsWholeInTheIntegerBuilds) {
  // Gives about 128.768, a value with a fraction, so the whole-number case and the unchanged case
  // can be told apart.
  const float amount = 50.3f / 100.0f * 256.0f;
  EXPECT_FLOAT_EQ(ImageFamilyFilter::MapMixAmount(amount, false), amount);
  EXPECT_FLOAT_EQ(ImageFamilyFilter::MapMixAmount(amount, true), BuildTraits::kIsInteger ? 128.0f : amount);
  // A full mix is whole already and must come through as 256 in all builds.
  EXPECT_FLOAT_EQ(ImageFamilyFilter::MapMixAmount(256.0f, true), 256.0f);
}

// The numbers of a row are those of its tile's stream at the row's place, wherever the band
// reading it starts.
TEST(TileSeededRandom, RowsDrawTheirTilesStreamWhereverABandStarts) {
  constexpr uint32_t kSeed = 4711;
  constexpr uint64_t kPerRow = 7;
  constexpr long kRows = 100;
  // Straight from the generator: tile t seeded with (seed, t), draws row after row.
  std::vector<uint32_t> expected;
  // A tile is 32 rows, so 100 rows take four tiles: three full ones and a last one with rows 96 to
  // 99.
  for (long tile = 0; tile * 32 < kRows; ++tile) {
    KRVRandomAdvanced generator;
    // Seeding again for each tile makes a row's numbers depend only on the seed, the tile and the
    // row's place in that tile, not on the rows of earlier tiles.
    generator.RandInitUnSync(kSeed, unsigned(tile));
    for (long row = tile * 32; row < std::min(kRows, tile * 32 + 32); ++row)
      for (uint64_t k = 0; k < kPerRow; ++k) expected.push_back(generator.DrawLagged());
  }
  // The starts cover the first row of a tile (0, 32, 64), the row after it (1, 33), the last row
  // (31, 63), a row in the middle (77) and the very last row (99).
  for (long first : {0L, 1L, 31L, 32L, 33L, 63L, 64L, 77L, 99L}) {
    SCOPED_TRACE(first);
    TileSeededRandom random(kSeed, first, kPerRow);
    for (long row = first; row < kRows; ++row) {
      // The constructor has already placed the stream at the first row, so StartRow is called only
      // for the rows after it.
      if (row != first) random.StartRow(row);
      // The expected numbers lie row after row, seven to a row: draw 2 of row 33 is entry 33 * 7 +
      // 2 = 233.
      for (uint64_t k = 0; k < kPerRow; ++k) ASSERT_EQ(random.Draw(), expected[size_t(row) * kPerRow + k]) << row;
    }
  }
}

// The upper nine bits must not count: 0x800000 gives 0, and 0xFFFFFFFF gives the same as 0x7FFFFF,
// the largest result, just below 1. A float holds any 23-bit whole number exactly, so the
// comparison can be exact.
TEST(TileSeededRandom, UnitIsTheLow23BitsOverTwoToThe23) {
  for (uint32_t v : {0u, 1u, 0x7FFFFFu, 0x800000u, 0xFFFFFFFFu, 0x12345678u})
    EXPECT_EQ(TileSeededRandom::UnitOf(v), float(double(v & 0x7FFFFF) / 8388608.0)) << v;
}

}  // namespace

namespace {

// Filling a run gives the numbers one draw after another gives, across the table's wrap.
TEST(TileSeededRandom, FillGivesTheDrawsInOrder) {
  // Start 0 begins with a freshly seeded tile. Row 45 is row 13 of the second tile, so at 13 draws
  // a row the stream starts 169 draws in.
  for (long first : {0L, 45L}) {
    // Two streams in the same state, one read number by number and one in runs; they stay in step
    // because both give out the same count in each round.
    TileSeededRandom drawn(99, first, 13), filled(99, first, 13);
    // The streams are not reset between the counts, so each run starts where the last one ended:
    // after 0, 1, 6, 102, 199 and 499 numbers.
    for (size_t count : {1u, 5u, 96u, 97u, 300u, 1024u}) {
      std::vector<uint32_t> run(count);
      filled.Fill(run.data(), count);
      for (size_t i = 0; i < count; ++i) ASSERT_EQ(run[i], drawn.Draw()) << count << " " << i;
    }
  }
}

}  // namespace
