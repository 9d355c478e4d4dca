// The light family's data and table: the members' identities against their published
// answers and the shell's filter table, and the table the frame puts together for each
// chooser variant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/light/common/LightFamily.h"
#include "filters/light/common/LightFilter.h"
#include "platform/strings/StringLists.h"
#include "shell/common/FilterTable.h"

namespace {

using lightfamily::Identity;
using pixelchooser::PCVariant;

// Holds the light family's identity records and parameter tables to a list of expected values
// written out by hand. Both tests walk `kPublished`: the first looks up each id in the family's
// own records, the name strings and the shell's filter table, and all must agree. The second
// builds a table with `LightFilter::BuildTable` from filler rows and checks where each block of
// rows begins. A change to a member's row count or chooser variant therefore has to be made in its
// row here too, because the second test derives its offsets from those two fields.
struct Published {
  int32_t id;
  const char* name;
  int nameString, params;
  PCVariant variant;
  // Compared as a number, so the rows that say 1280 and the one that says 0x500 expect the same
  // value.
  uint32_t options;
  std::vector<int32_t> history;  // by control number from 1
  std::string trackerItems;      // after "None|PixelChooser"
  std::vector<uint32_t> targets;
  uint32_t chooserCenter;
};

const Published kPublished[] = {
    {243, "KRV Vidar Adedo", 234, 81, PCVariant::D, 1280, {0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "Light Position",
     {0x8F0020}, 0x8F0020},
    {244, "KRV Light Burst", 235, 81, PCVariant::C, 1280, {0x840013, 0, 1, 2, 0, 3, 4, 5, 6, 7}, "Source Position",
     {0x8F0020}, 0x8F0020},
    {245, "KRV Light Rays", 236, 84, PCVariant::C, 1280, {0x840013, 0, 1, 2, 3, 4, 5, 7, 6, 8}, "Center", {0x900003},
     0x900003},
    {246, "KRV Light Sweep", 237, 79, PCVariant::C, 0x500, {0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8}, "Light Center",
     {0x900018}, 0x900018},
    {247, "KRV Vivuv Ozirero", 238, 82, PCVariant::D, 1280, {0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     "Light Position", {0x8F0020}, 0x8F0020},
    {248, "KRV Vivir Adidi", 239, 81, PCVariant::D, 1280, {0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "Light Position",
     {0x8F0020}, 0x8F0020},
    {249, "KRV Spotlight", 240, 81, PCVariant::A, 0, {0x840013, 0, 1, 2, 0, 3, 4, 5, 7, 8, 6, 9},
     "From Point|To Point|Offset", {0x90000B, 0x90000D, 0x90000F}, 0},
};

TEST(LightFamily, IdentitiesAnswerAsPublished) {
  // The loop below looks up only ids listed here, so this count is what notices a family member
  // that has no row in `kPublished`.
  ASSERT_EQ(lightfamily::Identities().size(), std::size(kPublished));
  for (const Published& p : kPublished) {
    SCOPED_TRACE(p.name);
    const Identity* identity = lightfamily::FindIdentity(p.id);
    ASSERT_NE(identity, nullptr);
    EXPECT_STREQ(identity->displayName, p.name);
    EXPECT_EQ(identity->nameString, p.nameString);
    EXPECT_EQ(std::string(FilterNameStringRow(size_t(p.nameString))), p.name);
    EXPECT_EQ(identity->paramCount, p.params);
    EXPECT_EQ(identity->outFlags, 0);
    EXPECT_EQ(identity->chooser, p.variant);
    EXPECT_EQ(identity->chooserOptions, p.options);
    EXPECT_EQ(identity->chooserCenterID, p.chooserCenter);
    // Slot 0 of `historicalIDs` is dropped because controls count from 1. For id 245 the eighth
    // value left, 7, belongs to control 8.
    const std::vector<int32_t> history(identity->historicalIDs.begin() + 1, identity->historicalIDs.end());
    EXPECT_EQ(history, p.history);
    std::string items;
    std::vector<uint32_t> targets;
    for (const FamilyTrackerTarget& target : identity->trackerTargets) {
      // The bar goes in front of every item but the first, so the three targets of id 249 join to
      // "From Point|To Point|Offset".
      items += (items.empty() ? "" : "|") + std::string(target.item);
      targets.push_back(target.id);
    }
    EXPECT_EQ(items, p.trackerItems);
    EXPECT_EQ(targets, p.targets);

    const FilterTableEntry* entry = FindFilterTableEntry(p.id);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->displayName, p.name);
    EXPECT_STREQ(entry->category, lightfamily::kCategory);
    const FamilyIdentity family = lightfamily::FamilyIdentityOf(*identity);
    EXPECT_STREQ(family.category, "KRV Light");
    EXPECT_STREQ(family.presetTitle, p.name);
    EXPECT_TRUE(family.supervisesChooser);
    EXPECT_TRUE(family.trackerDrivesChooser);
  }
  // 250 is one past the last listed id; an unknown id has to give null.
  EXPECT_EQ(lightfamily::FindIdentity(250), nullptr);
}

// The table of each member with as many own rows as its count leaves: the header, the
// overlay checkbox that cannot vary over time, the own rows, 37 tracker rows and the
// chooser's 30 or 31 ("Apply PixelChooser" right after "PixelChooser" in variant D).
TEST(LightFamily, TablesFollowTheMembersVariant) {
  for (const Published& p : kPublished) {
    SCOPED_TRACE(p.name);
    const int chooserRows = p.variant == PCVariant::D ? 31 : 30;
    // For id 245 this is 84 - 3 - 37 - 30 = 14 own rows, which puts the tracker at row 17 and the
    // chooser at row 54. The 3 counts row 0 as well as the header and the checkbox.
    const std::vector<AEParamInfo> own(size_t(p.params - 3 - 37 - chooserRows),
                                       familytable::OwnRow(0x8F0099, "Own", 1));
    const std::vector<AEParamInfo> table = LightFilter::BuildTable(p.id, own);
    ASSERT_EQ(int(table.size()), p.params);
    EXPECT_EQ(table[1].mParamID, 1u);
    EXPECT_STREQ(table[1].mName, p.name);
    EXPECT_EQ(table[2].mParamID, 0x84002Eu);
    EXPECT_EQ(table[2].mFlags, 0x02);
    const size_t tracker = 3 + own.size();
    EXPECT_EQ(table[tracker].mParamID, 0x400828u);
    EXPECT_EQ(table[tracker + 36].mParamID, 0x400829u);
    const size_t chooser = tracker + 37;
    EXPECT_EQ(table[chooser].mParamID, 0x610021u);
    // Comparing two truth values tests both directions: the apply row must follow in variant D and
    // must not in A or C.
    EXPECT_EQ(table[chooser + 1].mParamID == pixelchooser::kApplyID, p.variant == PCVariant::D);
    for (const AEParamInfo& row : table) {
      if (row.mParamID != pixelchooser::kShapeID) continue;
      EXPECT_EQ(row.mNumber, p.variant == PCVariant::A ? 10 : 11);
    }
  }
}

}  // namespace
