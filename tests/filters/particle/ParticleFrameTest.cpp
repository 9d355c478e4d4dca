// The lit-particle classes' rows against their published answers and the shell's filter
// table: identity, flags and switches, the lists, the tracker's items, the stored identifiers
// of the obsolete Vo. Zizevid, the widgets and the slider factors. The filters that register
// on the frame check their rows through the host as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/particle/common/ParticleFamily.h"
#include "platform/strings/StringLists.h"
#include "shell/common/FilterTable.h"
#include "ui/OverlayColors.h"

namespace {

using namespace particlefamily;

// One row of expected answers, filled by position from the braces below. Neighbouring members
// often share a type, so two swapped values still compile and show up only as a failed
// expectation, or not at all when they are equal.
struct Published {
  int32_t id;
  const char* name;
  // nameString is a row number in the shell's name strings, not an id. Rows 205 and 300 share 195,
  // so a name does not identify one filter.
  int nameString, params;
  int32_t outFlags, outFlags2;
  bool header;
  Tracker tracker;
  bool chooserUI, version1, smallNumbers, transparent, preGeometrics;
  int fieldDefault, fieldContent, rtLayers;
  size_t ezCount;  // without the closing -1; 0: none
  // Item texts joined with "|" in table order; targets holds their ids in the same order. Row 186
  // pairs "Light Position" with 0x840006 and "Producer" with 0x7B0004.
  std::string trackerItems;
  std::vector<uint32_t> targets;
  size_t widgets;
};

// The expected values are literals, not read from the family's headers, so a changed identity has
// to be changed here as well.
const Published kPublished[] = {
    {183, "KRV Diza Rivira", 173, 125, 0x1000, 0x1004, true, Tracker::kByScheme, true, true, true, true, false, 0, 3, 1,
     30, "Light Postion", {0x840006}, 4},
    {184, "KRV Zidizov", 174, 101, 0x6, 0x1004, true, Tracker::kByScheme, true, true, true, false, false, 0, 3, 1, 25,
     "Light Position", {0x840006}, 2},
    {185, "KRV Vara", 175, 142, 0, 0x1004, true, Tracker::kByScheme, true, true, false, true, true, 1, 2, 1, 53,
     "Light Position", {0x840006}, 3},
    {186, "KRV Vo. Zizevid", 176, 121, 0x6, 0x1004, true, Tracker::kByScheme, true, true, false, true, false, 1, 2, 1,
     37, "Light Position|Producer", {0x840006, 0x7B0004}, 3},
    {205, "KRV Daridar", 195, 127, 0x6, 0x1004, true, Tracker::kByScheme, true, true, false, true, false, 0, 3, 2, 50,
     "Reflection Pin Position|Light Postion", {0x8B001A, 0x840006}, 3},
    {300, "KRV Daridar", 195, 8, 0x200006, 0, false, Tracker::kNever, false, false, false, true, false, 0, 3, 2, 50, "",
     {}, 3},
    {303, "KRV Vara", 175, 94, 0x200000, 0, false, Tracker::kByScheme, true, true, false, true, true, 1, 2, 1, 53,
     "Light Position", {0x840006}, 0},
    {305, "KRV Vo. Zizevid", 176, 95, 0x200006, 0, true, Tracker::kAlways, true, true, false, true, true, 0, 3, 1, 0, "",
     {}, 0},
};

TEST(ParticleFamily, RowsAnswerAsPublished) {
  // The ids above are distinct, so equal counts together with a successful lookup for each row
  // leave no room for an identity that is not listed here.
  ASSERT_EQ(Identities().size(), std::size(kPublished));
  for (const Published& p : kPublished) {
    SCOPED_TRACE(p.id);
    const Identity* identity = FindIdentity(p.id);
    // A fatal check, because the lines below dereference the pointer. It ends the whole test, so
    // later rows are not checked after a missing id.
    ASSERT_NE(identity, nullptr);
    EXPECT_STREQ(identity->displayName, p.name);
    EXPECT_EQ(std::string(FilterNameStringRow(size_t(p.nameString))), p.name);
    EXPECT_EQ(identity->paramCount, p.params);
    EXPECT_EQ(identity->outFlags, p.outFlags);
    EXPECT_EQ(identity->outFlags2, p.outFlags2);
    EXPECT_EQ(identity->presetHeader, p.header);
    EXPECT_EQ(identity->tracker, p.tracker);
    EXPECT_EQ(identity->pixelChooserUI, p.chooserUI);
    EXPECT_EQ(identity->readsVersion1SequenceData, p.version1);
    EXPECT_EQ(identity->convertsSmallNumberParams, p.smallNumbers);
    EXPECT_EQ(identity->needsTransparentDest, p.transparent);
    EXPECT_EQ(identity->preGeometrics, p.preGeometrics);
    EXPECT_EQ(identity->fieldRenderDefault, p.fieldDefault);
    EXPECT_EQ(identity->fieldRenderPopupContent, p.fieldContent);
    EXPECT_EQ(identity->rtLayers, p.rtLayers);
    // A count of 0 means a list with no entries at all, not even the closing -1. The branch also
    // keeps ezCount - 1 below from wrapping around, since size_t is unsigned.
    if (p.ezCount == 0) {
      EXPECT_TRUE(identity->ezModeControls.empty());
    } else {
      ASSERT_EQ(identity->ezModeControls.size(), p.ezCount + 1);
      EXPECT_EQ(identity->ezModeControls.back(), -1);
      // 0x74 is the last entry before the terminator. For row 183 that is index 29 of 31 entries.
      EXPECT_EQ(identity->ezModeControls[p.ezCount - 1], 0x74);
    }
    // Unlike the list above, this one is never empty: each row holds the lone terminator.
    ASSERT_EQ(identity->checkOutControls.size(), 1u);
    EXPECT_EQ(identity->checkOutControls[0], -1);
    std::string items;
    std::vector<uint32_t> targets;
    for (const FamilyTrackerTarget& t : identity->trackerTargets) {
      // The joined text is compared exactly, so spelling and order both count.
      items += (items.empty() ? "" : "|") + std::string(t.item);
      targets.push_back(t.id);
    }
    EXPECT_EQ(items, p.trackerItems);
    EXPECT_EQ(targets, p.targets);
    EXPECT_EQ(identity->widgets.size(), p.widgets);

    const FilterTableEntry* entry = FindFilterTableEntry(p.id);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->displayName, p.name);
    const FamilyIdentity family = FamilyIdentityOf(*identity);
    EXPECT_STREQ(family.category, "KRV Particle");
    EXPECT_EQ(family.thumbnailId, 9000);
    // A preset title must be present exactly when the row has a header.
    EXPECT_EQ(family.presetTitle != nullptr, p.header);
  }
  // The number right after 186 belongs to no identity, so the lookup has to miss and not answer
  // with a neighbour.
  EXPECT_EQ(FindIdentity(187), nullptr);
}

// The light group's run and the ends of each list.
TEST(ParticleFamily, EZModeListsInOrder) {
  // The run skips 0x840007. List 184 puts 0x840001 in front of it, while list 183 does not.
  const std::vector<int32_t> light = {0x840002, 0x840003, 0x840004, 0x840005, 0x840006, 0x840008,
                                      0x840009, 0x84000A, 0x84000B, 0x84000C, 0x84000D, 0x84000E,
                                      0x84000F, 0x840010, 0x840011, 0x840012};
  // Copies the span into a vector, because std::span has no equality operator. The lookup result
  // is not tested for null, so the id must exist.
  auto list = [](int32_t id) {
    const std::span<const int32_t> s = FindIdentity(id)->ezModeControls;
    return std::vector<int32_t>(s.begin(), s.end());
  };
  std::vector<int32_t> e1 = {1, 2, 3, 4, 5, 0x880006, 6, 7, 0x880009, 9, 0x88000B, 0x88000C, 0x88000D};
  e1.insert(e1.end(), light.begin(), light.end());
  e1.insert(e1.end(), {0x74, -1});
  // 13 own entries, 16 of the light run and 0x74 make the 30 counted in row 183; the -1 comes on
  // top.
  EXPECT_EQ(list(183), e1);
  std::vector<int32_t> e2 = {1, 2, 3, 4, 5, 6, 0x830007, 0x840001};
  e2.insert(e2.end(), light.begin(), light.end());
  e2.insert(e2.end(), {0x74, -1});
  EXPECT_EQ(list(184), e2);
  // Only chosen positions are pinned here, and the full comparison with list 300 carries them over
  // to that filter.
  const std::vector<int32_t> e4 = list(205);
  EXPECT_EQ(e4[18], 0x8B0013);
  EXPECT_EQ(e4[19], 0x8B0015);
  EXPECT_EQ(e4[25], 0x8B001C);
  // Third from the end, just ahead of 0x74 and -1: index 48 of 51.
  EXPECT_EQ(e4[e4.size() - 3], 0x8B0023);
  EXPECT_EQ(list(300), e4);
  const std::vector<int32_t> e3 = list(186);
  // 0x7B0015 stands ahead of 0x7B0014, so the list follows its own order and must not be sorted by
  // id.
  EXPECT_EQ(e3[8], 0x7B0015);
  EXPECT_EQ(e3[14], 0x7B0014);
  EXPECT_EQ(e3[18], 0x7B0016);
  EXPECT_EQ(e3[19], 0x840001);
}

TEST(ParticleFamily, ObsoleteVoZizevidKeepsOldStorageNumbers) {
  const Identity& twin = *FindIdentity(kVoZizevidObsID);
  // Fatal, since the loop below indexes 20 entries without a bounds check.
  ASSERT_EQ(twin.historicalIDs.size(), 20u);
  // The zeros at positions 0, 4, 10 and 16, and 0x840013 at position 1, do not advance the running
  // count: position 3 holds 2, position 4 holds 0 and position 5 holds 3.
  const int32_t stored[] = {0, 0x840013, 1, 2, 0, 3, 4, 5, 6, 7, 0, 8, 9, 10, 11, 12, 0, 13, 14, 15};
  for (size_t n = 0; n < 20; ++n) EXPECT_EQ(twin.historicalIDs[n], stored[n]) << n;
  EXPECT_EQ(twin.trackerItem2Beyond, 0x840006u);
  ASSERT_EQ(twin.supervisedControls.size(), 2u);
  EXPECT_EQ(twin.supervisedControls[0], 0x7B000Du);
  EXPECT_EQ(twin.supervisedControls[1], 0x840003u);
}

TEST(ParticleFamily, WidgetsAndSliderFactors) {
  const Identity& vara = *FindIdentity(kVaraID);
  ASSERT_EQ(vara.widgets.size(), 3u);
  EXPECT_FALSE(vara.widgets[1].hiddenInPremiere);
  EXPECT_TRUE(vara.widgets[2].hiddenInPremiere);
  const Identity& zizevid = *FindIdentity(kVoZizevidID);
  EXPECT_EQ(zizevid.widgets[0].kind, Widget::Kind::kRotation);
  EXPECT_EQ(zizevid.widgets[0].centreID, 0x7B0004);
  EXPECT_EQ(zizevid.widgets[2].kind, Widget::Kind::kTwoRadius);
  EXPECT_EQ(zizevid.widgets[2].scaleID, -1);
  EXPECT_EQ(zizevid.widgets[2].yID, 0x7B0002u);
  // The current filter and its obsolete twin must agree on these values, so a change to one needs
  // the same change to the other.
  for (int32_t id : {kVoZizevidID, kVoZizevidObsID}) {
    const auto& f = FindIdentity(id)->sliderFactors;
    ASSERT_EQ(f.size(), 2u);
    // Exact equality is sound here because 100 and 10 have exact float representations.
    EXPECT_EQ(f[0].factor, 100.0f);
  }
  for (int32_t id : {kDaridarID, kDaridarObsID}) {
    const auto& f = FindIdentity(id)->sliderFactors;
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].id, 0x8B000Du);
    EXPECT_EQ(f[0].factor, 10.0f);
  }
  EXPECT_TRUE(FindIdentity(kDizaRiviraID)->sliderFactors.empty());
}

}  // namespace
