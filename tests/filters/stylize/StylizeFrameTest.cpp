// The stylize family's data and frame: the members' identities against their published
// answers, the frame's answers and host storage identifiers through a member object, the
// table the frame puts together, the descriptor rows in their two forms and the final-mix
// rules of the render tail.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/DescriptorRows.h"
#include "filters/stylize/common/StylizeFamily.h"
#include "filters/stylize/common/StylizeFilter.h"
#include "params/ParamDescription.h"
#include "reactor/ReactorRows.h"
#include "ui/CompareParamInfo.h"

namespace {

using stylizefamily::FindIdentity;
using stylizefamily::Identity;

// The frame tests further down build this one member. Its own-row count of 18 and its three
// reactive slots are written out again there, so a change to its row in kPublished has to be
// followed in those tests.
constexpr int32_t kGlowID = 274;
// Also stands for a member without tracker rows: the tests expect `trackerRows` and
// `trackerDrivesChooser` to be true exactly where the variant is not this letter.
constexpr char kNone = 'N';  // no pixel chooser

// A tracker menu item and the control it moves. The order within a member's list counts, because
// the test compares the targets by index.
struct Target {
  const char* item;
  uint32_t id;
};

// One member's expected answers. The rows of kPublished fill this by position, so a new field must
// be added at the same place in each of them. `params`, `compare`, `overlayRow`, `variant`,
// `reactorSlots` and `ownRows` serve twice: the layout test builds a table from them and checks
// its length and the place of its groups.
struct Published {
  int32_t id;
  const char* name;
  const char* presetTitle;
  int nameString, params;
  int32_t outFlags;  // before the host's audio rule
  // Compared with the identity's `audioOutFlags`. In the table it is true for just those members
  // that have reactive slots.
  bool audio;
  bool compare;
  bool overlayRow;
  char variant;  // 'A', 'B', 'C' or kNone
  uint32_t options;
  // Above 0, the layout test also hands the builder a list of items for the reactive slots; at 0
  // it passes a null list. One slot adds 42 rows to a table, three slots add 68.
  int reactorSlots;
  int rtLayers;
  bool preGeometrics;
  int fieldRender, fieldRenderPopup;
  int ownRows;  // between "Show Overlay Controls" and the tracker
  // Compared in order. An empty list here means that the identity holds the terminator alone.
  std::vector<int32_t> ez;       // without the terminator
  // A 0 marks a control without a historical identifier, which is then stored under its row's own
  // identifier. Controls past the end of the list are treated the same way.
  // HostStorageKeepsTheHistoricalIdentifiers traces both cases on Glow.
  std::vector<int32_t> history;  // by control number from 1
  std::vector<uint32_t> supervised;
  bool chooserSupervised;
  std::vector<Target> targets;
  // Not 0 for the two members of variant 'C', where it is the same control as their "Center"
  // tracker target.
  uint32_t chooserCenter;
};

// The numeric identifier is the key, since names repeat: 200 and 302, 198 and 301, and 197 and 299
// are pairs with one name but different flags, rows and lists. Name and preset title are separate
// columns because they can differ, as in 277, where the title has no full stop.
const Published kPublished[] = {
    {179, "KRV Zodazoz", "KRV Zodazoz", 169, 161, 0x100004, true, false, true, 'A', 0, 3, 1, false, 1, 2, 23,
     {0x7A0001, 0x7A0003, 0x7A0005, 0x7A0014, 0x7A0004, 0x7A0006, 0x7A000F, 0x7A0010, 0x7A0011, 0x7A0009,
      0x7A000B, 0x7A000D, 0x7A0015, 0x7A000C, 0x7A000E, 0x7A0012, 0x7A0008, 0x7A001F, 0x7A001E, 0x74},
     {0x840013, 0, 1, 2, 3, 0, 4, 5}, {}, true, {{"Center", 0x7A0001}, {"Center 2", 0x7A0009}}, 0},
    {187, "KRV Zidarara", "KRV Zidarara", 177, 15, 0x200, false, false, false, kNone, 0, 0, 1, true, 1, 2, 13,
     {0x7A003A, 0x7A003C, 0x7A003B, 0x7A003E, 0x7A0040, 0x7A0043, 0x7A0045},
     {0x840013, 0, 1, 2, 3, 4, 0, 5, 0, 6}, {0x7A0039, 0x7A003D, 0x7A003A}, false, {}, 0},
    {200, "KRV Vuzo Zez", "KRV Vuzo Zez", 190, 113, 0x6, false, false, true, 'A', 0, 0, 1, true, 0, 3, 43, {}, {},
     {0x7A0117, 0x7A0119, 0x870009}, true, {{"Light Position", 0x840006}, {"Brush Position", 0x870001}}, 0},
    {271, "KRV 3D Relief", "KRV 3D Relief", 262, 106, 0, false, true, true, 'A', 0x40, 0, 1, true, 1, 2, 30,
     {0x7A0046, 0x7A0060, 0x7A0047, 0x7A005F, 0x7A0048, 0x7A0055, 0x7A0056, 0x7A0057, 0x7A0058, 0x7A0059,
      0x7A005A, 0x7A005B, 0x7A005C, 0x7A0064, 0x840027, 0x840028, 0x74},
     {0x840013, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 20, 3, 4, 5, 0, 6, 0, 7, 8, 9, 0, 10, 0, 11, 12, 13, 14, 15, 16, 17,
      18, 19},
     {0x7A0060, 0x7A0065}, false, {{"Spotlight A", 0x7A0049}, {"Spotlight B", 0x7A004F}}, 0},
    {272, "KRV Burn Film", "KRV Burn Film", 263, 79, 0, false, false, true, 'C', 0x540, 0, 2, false, 0, 3, 9,
     {0x7A00B6, 0x7A00B7, 0x7A00B9, 0x7A00BB, 0x7A00BC, 0x7A00BE, 0x7A00BD, 0x7A00BA, 0x74},
     {0x840013, 0, 1, 2, 3}, {}, false, {{"Center", 0x7A00B7}}, 0x7A00B7},
    {273, "KRV Emboss", "KRV Emboss", 264, 89, 0, false, true, true, 'A', 0x40, 0, 1, true, 0, 3, 13,
     {0x7A0089, 0x7A0088, 0x7A008A, 0x7A008B, 0x7A0090, 0x7A008D, 0x7A008E, 0x7A008F, 0x840027, 0x840028, 0x74},
     {0x840013, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 5}, {0x7A0090, 0x7A0086}, false, {}, 0},
    {kGlowID, "KRV Glow", "KRV Glow", 265, 162, 0x100004, true, true, true, 'A', 0x40, 3, 1, true, 0, 3, 18,
     {0x7A0092, 0x7A0093, 0x7A00AB, 0x7A0094, 0x84002C, 0x7A0095, 0x7A0096, 0x7A0097, 0x840028, 0x7A0098, 0x7A0099,
      0x7A009A, 0x7A009B, 0x7A009C, 0x7A009D, 0x7A009E, 0x74},
     {0x840013, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 3, 0, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12, 13}, {0x7A0098, 0x7A0097}, false,
     {}, 0},
    {275, "KRV Fractal", "KRV Fractal", 266, 85, 0, false, false, true, 'C', 0x540, 0, 2, false, 0, 3, 15,
     {0x7A009F, 0x7A00A0, 0x7A00A2, 0x7A00A3, 0x7A00A4, 0x7A00A5, 0x7A00A6, 0x7A00A7, 0x7A00A8, 0x7A00AA, 0x7A0074,
      0x7A0076, 0x840027, 0x840028, 0x74},
     {0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0x7A009F, 0x7A00A7}, false, {{"Center", 0x7A00A0}}, 0x7A00A0},
    {276, "KRV Lens Star", "KRV Lens Star", 267, 84, 0, false, false, true, 'A', 0x40, 0, 1, true, 1, 2, 14,
     {0x7A007B, 0x7A007C, 0x7A007D, 0x7A007E, 0x7A007F, 0x7A0080, 0x7A0081, 0x7A0082, 0x7A0083, 0x7A0084, 0x7A0085,
      0x7A0087, 0x840027, 0x840028},
     {0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, false, {}, 0},
    {277, "KRV Da. Zodoruzu", "KRV Da Zodoruzu", 270, 87, 0, false, true, true, 'A', 0x40, 0, 2, false, 0, 3, 11,
     {0x7A0071, 0x7A0072, 0x7A0073, 0x7A0074, 0x7A0076, 0x7A0078, 0x7A0079, 0x840027, 0x840028, 0x74},
     {0x840013, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}, {}, false,
     {{"Sample A", 0x7A0074}, {"Sample B", 0x7A0076}}, 0},
    {278, "KRV Zururiviva", "KRV Zururiviva", 268, 78, 0x80002, false, false, true, 'B', 0x40, 0, 1, true, 1, 2, 7,
     {0x7A0068, 0x7A0069, 0x7A006A, 0x7A006E, 0x7A006F, 0x7A0070, 0x74}, {0x840013, 0, 1, 2, 3}, {}, false, {}, 0},
    {198, "KRV Glass", "KRV Glass", 188, 122, 0x4, false, true, true, 'A', 0, 0, 1, true, 0, 3, 46, {}, {},
     {0x7A0117, 0x7A0119, 0x870009}, true, {{"Light Position", 0x840006}}, 0},
    {197, "KRV Duruzududo", "KRV Duruzududo", 187, 105, 0x4, false, true, true, 'A', 0, 0, 1, true, 0, 3, 29, {}, {},
     {}, true, {{"Light Position", 0x840006}}, 0},
    {279, "KRV Rizuv Arirovev", "KRV Rizuv Arirovev", 269, 125, 0x100004, true, false, true, 'A', 0x40, 1, 1, false,
     0, 3, 13,
     {0x7A00AC, 0x7A00AD, 0x7A00AE, 0x7A00AF, 0x7A00B1, 0x7A00B0, 0x7A00B2, 0x7A00B3, 0x7A00B4, 0x7A00B5, 0x840027,
      0x840028, 0x74},
     {0x840013, 0, 1, 2, 3, 4}, {}, false, {}, 0},
    {302, "KRV Vuzo Zez", "KRV Vuzo Zez", 190, 87, 0x200006, false, false, false, 'A', 0, 0, 1, true, 0, 3, 18, {},
     {0x840013, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 0, 0, 0}, {0x870009}, true,
     {{"Light Position", 0x840006}, {"Brush Position", 0x870001}}, 0},
    {301, "KRV Glass", "KRV Glass", 188, 94, 0x200004, false, true, false, 'A', 0, 0, 1, true, 0, 3, 19, {},
     {0x840013, 0, 0, 0, 0, 0, 0, 9, 10, 13, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8}, {}, true,
     {{"Light Position", 0x840006}}, 0},
    {299, "KRV Duruzududo", "KRV Duruzududo", 187, 86, 0x200004, false, false, false, 'A', 0, 0, 1, true, 0, 3, 17,
     {}, {0x840013, 1, 0, 2, 0, 0, 8, 3, 4, 5, 6, 7}, {}, true, {{"Light Position", 0x840006}}, 0},
};

// Reduces the optional chooser variant to the letter used in kPublished, so that presence and
// variant are checked by one comparison.
char VariantOf(const Identity& identity) {
  // Has to come before the switch, which dereferences the optional value.
  if (!identity.chooser) return kNone;
  switch (*identity.chooser) {
    case pixelchooser::PCVariant::A:
      return 'A';
    case pixelchooser::PCVariant::B:
      return 'B';
    case pixelchooser::PCVariant::C:
      return 'C';
  }
  // Reached for a variant outside the three cases. No row carries this letter, so such a member
  // fails the comparison instead of passing for a known one.
  return '?';
}

TEST(StylizeFamily, IdentitiesAnswerAsPublished) {
  for (const Published& p : kPublished) {
    SCOPED_TRACE(p.name);
    const Identity* identity = FindIdentity(p.id);
    // ASSERT, because the lines below dereference the pointer. It leaves the whole test, so the
    // rows after a missing member are not checked in that run.
    ASSERT_NE(identity, nullptr);
    EXPECT_STREQ(identity->displayName, p.name);
    EXPECT_STREQ(identity->presetTitle, p.presetTitle);
    EXPECT_EQ(identity->nameString, p.nameString);
    EXPECT_EQ(identity->paramCount, p.params);
    EXPECT_EQ(identity->outFlags, p.outFlags);
    EXPECT_EQ(identity->audioOutFlags, p.audio);
    EXPECT_EQ(identity->compare, p.compare);
    EXPECT_EQ(identity->showOverlayFlags.has_value(), p.overlayRow);
    // Guarded, since a member without the row holds no flags to dereference.
    if (p.overlayRow) EXPECT_EQ(*identity->showOverlayFlags, 0x02);
    EXPECT_EQ(identity->trackerRows, p.variant != kNone);
    EXPECT_EQ(VariantOf(*identity), p.variant);
    EXPECT_EQ(identity->chooserOptions, p.options);
    EXPECT_EQ(identity->reactorSlots, p.reactorSlots);
    EXPECT_EQ(identity->rtLayers, p.rtLayers);
    EXPECT_EQ(identity->preGeometrics, p.preGeometrics);
    EXPECT_EQ(identity->fieldRenderDefault, p.fieldRender);
    EXPECT_EQ(identity->fieldRenderPopupContent, p.fieldRenderPopup);
    EXPECT_EQ(identity->chooserCenterID, p.chooserCenter);
    // Copied so that the terminator can be checked and then dropped before the comparison. The
    // ASSERT on emptiness protects back() and pop_back(), which are undefined on an empty vector.
    std::vector<int32_t> ez(identity->ezModeControls.begin(), identity->ezModeControls.end());
    ASSERT_FALSE(ez.empty());
    EXPECT_EQ(ez.back(), -1);
    ez.pop_back();
    EXPECT_EQ(ez, p.ez);
    // The members check out no extra controls: the list is the terminator -1 alone.
    ASSERT_EQ(identity->checkOutControls.size(), 1u);
    EXPECT_EQ(identity->checkOutControls[0], -1);
    const std::vector<uint32_t> supervised(identity->supervisedControls.begin(), identity->supervisedControls.end());
    EXPECT_EQ(supervised, p.supervised);
    EXPECT_EQ(identity->supervisesChooser, p.chooserSupervised);
    EXPECT_EQ(identity->trackerDrivesChooser, p.variant != kNone);
    // The sizes must agree before the loop, which indexes both lists by the same `i`.
    ASSERT_EQ(identity->trackerTargets.size(), p.targets.size());
    for (size_t i = 0; i < p.targets.size(); ++i) {
      EXPECT_STREQ(identity->trackerTargets[i].item, p.targets[i].item);
      EXPECT_EQ(identity->trackerTargets[i].id, p.targets[i].id);
    }
    // The stored identifiers from control 1; entry 0 stands for the input layer.
    ASSERT_FALSE(identity->historicalIDs.empty());
    // Skipping entry 0 lines the list up with control numbers: element 0 of `history` belongs to
    // control 1. A member with an empty `history` still has entry 0, which the ASSERT above relies
    // on.
    EXPECT_EQ(std::vector<int32_t>(identity->historicalIDs.begin() + 1, identity->historicalIDs.end()), p.history);
  }
  // Each row above was found under a different identifier, so equal counts mean that no member
  // lacks a row. Adding a member to the family therefore requires a row here.
  EXPECT_EQ(stylizefamily::Identities().size(), std::size(kPublished));
  EXPECT_EQ(FindIdentity(216), nullptr);  // "KRV Blur" is not a member
}

// Own rows standing in for a member's: the frame only counts and places them.
std::vector<AEParamInfo> PlaceholderRows(int count) {
  std::vector<AEParamInfo> rows;
  // Consecutive identifiers make a row's place readable from its number: of 18 rows the first is
  // 0x7A0200 and the last 0x7A0211. None of them occurs in kPublished, so they can't be mistaken
  // for a member's real control.
  for (int i = 0; i < count; ++i) rows.push_back(familytable::OwnRow(0x7A0200 + uint32_t(i), "Own", 1));
  return rows;
}

// Each member's layout with its own rows gives its parameter count (the builder asserts it):
// the groups the frame adds are those of the member's identity.
TEST(StylizeFamily, LayoutsAddUpToTheParameterCounts) {
  for (const Published& p : kPublished) {
    SCOPED_TRACE(p.name);
    const std::vector<AEParamInfo> own = PlaceholderRows(p.ownRows);
    // The item's text does not matter here, as this test looks at the number and order of rows.
    const char* items = p.reactorSlots > 0 ? GEN2::ReactorApplyItems({"One"}) : nullptr;
    // A member without chooser and tracker is built by the plain family frame, the others by
    // StylizeFilter. Both take the same arguments, so the identity decides on the remaining
    // groups.
    const std::vector<AEParamInfo> table = p.variant == kNone
                                               ? StylizeFrame<FamilyFrame<FilterShell>>::BuildTable(p.id, own, items)
                                               : StylizeFilter::BuildTable(p.id, own, items);
    // For Glow: 2 leading rows, 6 for "Compare", 1 for the overlay row, 18 own, 37 tracker, 30
    // chooser and 68 reactor rows make 162. For 187 it is 2 + 13 = 15. ASSERT, because the checks
    // below index the table.
    ASSERT_EQ(int(table.size()), p.params);
    EXPECT_STREQ(table[1].mName, p.name);
    // The input layer and the preset header come first in each table. Glow's own rows start at 2 +
    // 6 + 1 = 9, those of 302, with neither optional group, at 2.
    const size_t firstOwn = 2 + (p.compare ? 6 : 0) + (p.overlayRow ? 1 : 0);
    EXPECT_EQ(table[firstOwn].mParamID, 0x7A0200u);
    if (p.overlayRow) EXPECT_EQ(table[firstOwn - 1].mParamID, 0x84002Eu);
    // The tracker follows directly on the own rows, for Glow at 9 + 18 = 27. A wrong `ownRows`
    // shows up here as well as in the total.
    if (p.variant != kNone) EXPECT_EQ(table[firstOwn + size_t(p.ownRows)].mParamID, 0x400828u);
  }
}

// Glow's frame with its layout: 18 own rows and three reactive slots.
const std::vector<AEParamInfo>& GlowLayoutTable() {
  // Both vectors are function statics, so the returned reference stays valid for the rest of the
  // run and FrameMember can be constructed from it at any time. The rows come first because the
  // table is built from them.
  static const std::vector<AEParamInfo> ownRows = PlaceholderRows(18);
  static const std::vector<AEParamInfo> table =
      StylizeFilter::BuildTable(kGlowID, ownRows, GEN2::ReactorApplyItems({"Glow Threshold", "Glow Intensity"}));
  return table;
}

// The smallest concrete member: Render does nothing and reports success, since these tests ask for
// answers and never for pixels. The using-declaration makes ExtraTrackerTargets callable from the
// tests.
class FrameMember : public StylizeFilter {
 public:
  FrameMember() : StylizeFilter(kGlowID, GlowLayoutTable()) {}
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
  using StylizeFilter::ExtraTrackerTargets;
};

TEST(StylizeFrame, TablePlacesTheGroupsInTheFamilyOrder) {
  const std::vector<AEParamInfo>& table = GlowLayoutTable();
  // ASSERT, since the fixed positions below run up to 161.
  ASSERT_EQ(table.size(), 162u);
  EXPECT_STREQ(table[1].mName, "KRV Glow");
  const std::span<const AEParamInfo> compare = compare::CompareParamInfo();
  // The "Compare" rows are taken over in their own order from position 2; the two checks after the
  // loop pin the first and last of the six at 2 and 7.
  for (size_t i = 0; i < compare.size(); ++i) EXPECT_EQ(table[2 + i].mParamID, compare[i].mParamID) << i;
  EXPECT_EQ(table[2].mParamID, 0x9B0005u);
  EXPECT_EQ(table[7].mParamID, 0x9B0006u);
  EXPECT_EQ(table[8].mParamID, 0x84002Eu);
  EXPECT_STREQ(table[8].mName, "Show Overlay Controls");
  EXPECT_EQ(table[8].mFlags, 0x02);
  EXPECT_EQ(table[9].mParamID, 0x7A0200u);
  // 9 + 17 = 26 and 0x7A0200 + 17 = 0x7A0211: the 18 own rows arrive complete and in order.
  EXPECT_EQ(table[26].mParamID, 0x7A0211u);
  EXPECT_EQ(table[27].mParamID, 0x400828u);   // the tracker's 37 rows
  EXPECT_EQ(table[63].mParamID, 0x400829u);
  EXPECT_EQ(table[64].mParamID, 0x610021u);   // the chooser's 30
  EXPECT_EQ(table[93].mParamID, 0x61001Cu);
  EXPECT_EQ(table[94].mParamID, 0xCA4u);      // the Beat Reactor's 68
  EXPECT_EQ(table[161].mParamID, 0xBBAu);
  int applyRows = 0;
  for (const AEParamInfo& row : table) {
    // Found by identifier instead of position. There is one such row per reactive slot, and each
    // offers the same items, with "Unused" put in front of the two names given to the builder.
    if (row.mParamID >= 0xBCD && row.mParamID <= 0xBCF) {
      ++applyRows;
      EXPECT_STREQ(row.mText, "Unused|Glow Threshold|Glow Intensity");
    }
  }
  EXPECT_EQ(applyRows, 3);
}

TEST(StylizeFrame, MemberAnswersFromItsIdentity) {
  FrameMember member;
  EXPECT_STREQ(member.GetFilterName(), "KRV Glow");
  EXPECT_STREQ(member.GetFilterCategory(), "KRV Stylize");
  EXPECT_EQ(member.GetFilterNameStringID(), 265);
  EXPECT_EQ(member.GetThumbnailId(), 9000);
  EXPECT_EQ(member.GetNumberOfParams(), 162);
  EXPECT_EQ(member.GetMyOutFlags(), PF_OutFlags(0x100004));
  EXPECT_EQ(member.GetOutFlags2(), PF_OutFlags2(0x1000));
  EXPECT_TRUE(member.HasSplitScreenAuto());
  EXPECT_TRUE(member.UsesNewPCScheme());
  EXPECT_FALSE(member.NeedsTransparentDestImage());
  EXPECT_EQ(member.GetFieldRenderDefaultValue(), 0);
  EXPECT_EQ(member.GetFieldRenderPopupContent(), 3);
  EXPECT_EQ(member.GetNumberRTLayersinAVX(), 1);
  EXPECT_EQ(member.GetPCSpecialControlNumber(), -1);
  // Glow lists 17 controls, so index 16 is the last of them and index 17 the terminator.
  EXPECT_EQ(member.GetEZModeControls()[16], 0x74);
  EXPECT_EQ(member.GetEZModeControls()[17], -1);
  EXPECT_EQ(member.GetCheckOutControls()[0], -1);
  // `first` starts false, so a true afterwards shows that the call wrote it. `second` is needed
  // for the call but not checked.
  bool first = false, second = true;
  member.HasAVXPreGeometrics(first, second);
  EXPECT_TRUE(first);
  char about[256] = {};
  EXPECT_EQ(member.About(about), 0);
  // Nine characters: the eight of the name and the carriage return after it. The text that follows
  // is left open.
  EXPECT_EQ(std::strncmp(about, "KRV Glow\r", 9), 0);
  std::string items;
  // The return value is the number of items, here the two parted by the bar.
  EXPECT_EQ(member.BuildDynamicPopupString(items, 0x40082F), 2);
  EXPECT_EQ(items, "None|PixelChooser");
  EXPECT_TRUE(member.ExtraTrackerTargets().empty());
}

TEST(StylizeFrame, HostStorageKeepsTheHistoricalIdentifiers) {
  FrameMember member;
  const struct {
    short control;
    int stored;
  } cases[] = {{1, 0x840013}, {2, 0x9B0005}, {8, 0x84002E}, {9, 1},   {10, 2},  {11, 0x7A0202}, {12, 3},
               {13, 0x7A0204}, {14, 4},    {15, 5},        {16, 6},  {17, 0x7A0208}, {18, 7}, {19, 8},
               {20, 9},      {21, 10},     {22, 11},       {23, 12}, {24, 13}, {25, 0x7A0210}, {26, 0x7A0211},
               {27, 0x400828}, {161, 0xBBA}, {162, 0},     {-1, 0}};
  // Three outcomes are covered. Control 12 has the historical entry 3 and gives 3. Control 11 has
  // a 0 there and gives its row's identifier, 0x7A0202, as do 25 and 26, which lie past the end of
  // the list. Numbers outside the table, 162 and -1, give 0.
  for (const auto& c : cases) EXPECT_EQ(member.MapControlIDForHostStorage(c.control), c.stored) << c.control;
}

TEST(StylizeDescriptors, RowsMakeTheirDescriptorsInBothSliderRanges) {
  using namespace stylizefamily;
  using namespace familydescriptors;
  // The pairs are the valid range and the slider range, followed by the default; Limited adds a
  // second slider range for hosts that need one.
  const DescriptorRow boost = Limited(SliderRow(0x7A00AB, {1, 10000}, {10, 1000}, 100), {1, 1000});
  const ParamDescriptor plain = MakeDescriptor(boost, false), limited = MakeDescriptor(boost, true);
  EXPECT_EQ(plain, ParamDescriptor(1.0f, 10000.0f, 10.0f, 1000.0f, 100.0f, kParamTypeSlider, 0));
  // Just the slider range changes, from 10 .. 1000 to 1 .. 1000. The valid range up to 10000 and
  // the default stay.
  EXPECT_EQ(limited, ParamDescriptor(1.0f, 10000.0f, 1.0f, 1000.0f, 100.0f, kParamTypeSlider, 0));
  // Without a second range the host's rule changes nothing.
  const DescriptorRow threshold = SliderRow(0x7A0093, {0, 100}, {0, 100}, 60, kParamTypePercentSlider);
  EXPECT_EQ(MakeDescriptor(threshold, true), MakeDescriptor(threshold, false));
  EXPECT_EQ(MakeDescriptor(threshold, true).mParameterType, 39);
  EXPECT_EQ(MakeDescriptor(AngleRow(0x7A009B, {-35999, 35999}, {-360, 360}, 0), false),
            ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, 0.0f, kParamTypeAngle, 0));
  EXPECT_EQ(MakeDescriptor(PopupRow(0x7A0099, 2), false), ParamDescriptor(2u, kParamTypePopup, false));
  EXPECT_EQ(MakeDescriptor(CheckboxRow(0x84002E, true), false), ParamDescriptor(1u, kParamTypeCheckbox, false));
  EXPECT_EQ(MakeDescriptor(ColourRow(0x7A009D, Pix32{{255, 255, 255, 255}}), false),
            ParamDescriptor(Pix32{{255, 255, 255, 255}}, kParamTypeColour, 0));
}

TEST(StylizeDescriptors, DeclaredRowsKeepEarlierDescriptionsReplacingRowsOwnTheirs) {
  using namespace stylizefamily;
  using namespace familydescriptors;
  ParamDescription map(false);
  // Range and default differ from both rows that reuse these identifiers, so it can be told
  // afterwards which description won.
  const ParamDescriptor earlier(0.0f, 200.0f, 0.0f, 200.0f, 50.0f, kParamTypeSlider, 0);
  map.Declare(0x74, earlier);
  map.Declare(0x7A0093, earlier);
  const DescriptorRow rows[] = {
      SliderRow(0x7A0093, {0, 100}, {0, 100}, 60),
      Replacing(SliderRow(0x74, {0, 100}, {0, 100}, 0)),
      PopupRow(0x7A0096, 0),
      PointRow(0x7A003E, 0.25f, 0.75f),
  };
  Describe(map, rows, false);
  // One point row yields two descriptions: the horizontal part under its own identifier and the
  // vertical part under the next one, 0x7A003F. That number must therefore be free for it.
  EXPECT_EQ(*map.Find(0x7A003E), ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 0.25f, kParamTypePoint, 0u, 0u, 0));
  EXPECT_EQ(*map.Find(0x7A003F), ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 0.75f, kParamTypePointVertical, 0u, 0u, 0));
  EXPECT_EQ(*map.Find(0x7A0093), earlier);
  EXPECT_EQ(*map.Find(0x74), MakeDescriptor(rows[1], false));
  EXPECT_EQ(*map.Find(0x7A0096), MakeDescriptor(rows[2], false));
  // A second construction finds everything described as it would make it.
  EXPECT_FALSE(map.Replace(0x74, MakeDescriptor(rows[1], false)));
}

TEST(StylizeTail, EachRuleMixesAsItsMembersDo) {
  using stylizetail::FinalMix;
  using stylizetail::MixStep;
  // The set is a word with one bit per item: 1 << 4 admits item 4, while item 0 finds its bit
  // clear and falls back to a uniform mix. Item 40 has no bit in a 32-bit word, where a shift that
  // far would be undefined, and must count as not in the set.
  const stylizetail::Options blendItem4{.mix = FinalMix::kByMapInItems, .mapItems = 1u << 4};
  // `want` lists run, byMap and atZero in that order. Where run is false the other two are
  // expected false as well.
  const struct {
    const char* what;
    stylizetail::Options options;
    bool hasMap;
    unsigned item;
    bool preview;
    MixStep want;
  } cases[] = {
      {"map, item in the set", blendItem4, true, 4, false, {true, true, false}},
      {"map, other item", blendItem4, true, 0, false, {true, false, false}},
      {"no map, item in the set", blendItem4, false, 4, false, {true, false, false}},
      {"item beyond the word", blendItem4, true, 40, false, {true, false, false}},
      {"map whenever present", {.mix = FinalMix::kByMapWhenPresent}, true, 0, false, {true, true, false}},
      {"uniform without map", {.mix = FinalMix::kByMapWhenPresent}, false, 0, false, {true, false, false}},
      {"map only, at zero", {.mix = FinalMix::kMapOnlyAtZero}, true, 0, false, {true, true, true}},
      {"map only, none", {.mix = FinalMix::kMapOnlyAtZero}, false, 0, false, {false, false, false}},
      {"uniform outside previews", {.mix = FinalMix::kUniformOutsidePreview}, true, 0, false, {true, false, false}},
      {"no mix in a preview", {.mix = FinalMix::kUniformOutsidePreview}, false, 0, true, {false, false, false}},
      {"never", {.mix = FinalMix::kNone}, true, 4, false, {false, false, false}},
  };
  for (const auto& c : cases) {
    const MixStep got = stylizetail::PlanFinalMix(c.options, c.hasMap, c.item, c.preview);
    EXPECT_EQ(got.run, c.want.run) << c.what;
    EXPECT_EQ(got.byMap, c.want.byMap) << c.what;
    EXPECT_EQ(got.atZero, c.want.atZero) << c.what;
  }
}

}  // namespace
