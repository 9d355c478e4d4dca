/*
 * Pins the contents of the standard parameter table: its identifiers, selected defaults, ranges,
 * packed colours and the lock rings its rows form through their master numbers. Rows are read raw
 * from StandardParamRows and also after loading into a ParamDescription built with true, where an
 * owner answers for them. The ring tests follow master links from one identifier to the next and
 * require the walk to end even where the links do not return to the start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "params/LockRing.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionOwner.h"
#include "params/ParamIdentifier.h"
#include "params/StandardParamTable.h"

namespace {

TEST(StandardParamTable, HoldsThe367IdentifiersWithTheirGroupCounts) {
  std::set<uint32_t> unique;
  std::map<uint32_t, int> perGroup;
  for (const StandardParamRow& row : StandardParamRows()) {
    unique.insert(row.mID);
    ++perGroup[ParamGroup(row.mID)];
  }
  // The row count alone would miss a duplicate identifier, and a map that keeps the first entry
  // would hide it. The set of unique identifiers has to reach 367 as well.
  EXPECT_EQ(StandardParamRows().size(), 367u);
  EXPECT_EQ(unique.size(), 367u);
  // The group counts add up to the same 367: 339 + 1 + 1 + 5 + 4 + 2 + 4 + 2 + 9.
  const std::map<uint32_t, int> expected{{0, 339},    {64, 1},   {997, 1},  {1006, 5}, {2002, 4},
                                         {2003, 2},   {2004, 4}, {2006, 2}, {2007, 9}};
  EXPECT_EQ(perGroup, expected);

  ParamDescription withTable(true);
  ParamDescription empty(false);
  EXPECT_EQ(withTable.size(), 367u);
  EXPECT_EQ(empty.size(), 0u);
  // Identifiers are expected in ascending order, which is the order the set gives.
  EXPECT_EQ(withTable.Identifiers(), std::vector<uint32_t>(unique.begin(), unique.end()));
}

struct DefaultCase {
  uint32_t id;
  float value;
};

TEST(StandardParamTable, DefaultsThatRenderersRelyOn) {
  const ParamDescriptionOwner owner(std::make_shared<ParamDescription>(true));
  const DefaultCase cases[] = {
      {0x1, 100.0f},  {0x2, 100.0f},       {0x13, 100.0f},      {0x4, 0.5f},
      {0x5, 0.5f},    {0x74, 0.0f},        {0x18, 0.0f},        {0x19, 0.0f},
      {0x1a, 0.0f},   {0x1b, 0.0f},        {0x9b, 1.0f},        {0x1e6, 0.104166985f},
      {0x2ed, -2.0f}, {0x7d70008, 225.0f}, {0x7d60001, 100.0f}, {0x11b, 180.0f},
      {0x6b, -0.5f},
  };
  for (const DefaultCase& c : cases) {
    // The comparison is exact and has no tolerance, so a default such as 0.104166985 has to keep
    // its full float precision in the table.
    EXPECT_EQ(owner.GetDefFloat(c.id), c.value) << std::hex << c.id;
  }
  // Integer defaults of the undescribed-kind, checkbox and popup rows.
  EXPECT_EQ(owner.GetDefaultValue(0x806).Int(), 2);
  // Integer and float defaults share one 32-bit word, so these rows have to be read with Int; read
  // as a float, a 1 would be a tiny number near zero.
  EXPECT_EQ(owner.GetDefaultValue(0x809).Int(), 1);
  EXPECT_EQ(owner.GetDefaultValue(0xa58).Int(), 1);
  EXPECT_EQ(owner.GetParameterType(0x858), 17);
  EXPECT_EQ(owner.GetParameterType(0x803), 18);
}

TEST(StandardParamTable, PackedColours) {
  const ParamDescriptionOwner owner(std::make_shared<ParamDescription>(true));
  const Pix32 blueish = owner.GetDefaultValue(0x3b).Colour();
  EXPECT_EQ(blueish.alpha, 0);
  EXPECT_EQ(blueish.red, 60);
  EXPECT_EQ(blueish.green, 80);
  EXPECT_EQ(blueish.blue, 160);
  EXPECT_EQ(owner.GetDefaultValue(0x7d40803).Bits(), 0x000000FFu);  // black, alpha 255
  // The word is read from the high byte down as blue, green, red, alpha: 0x94 is 148, 0x73 is 115,
  // 0x39 is 57 and 0xFF is 255.
  EXPECT_EQ(owner.GetDefaultValue(0x7d).Bits(), 0x947339FFu);       // A 255 R 57 G 115 B 148
  EXPECT_EQ(owner.GetParameterType(0x7d), 12);
}

TEST(StandardParamTable, RangesSlidersAndReservedFields) {
  const ParamDescriptionOwner owner(std::make_shared<ParamDescription>(true));
  // The minimum of 0x6c is negative zero.
  EXPECT_EQ(owner.GetMinFloat(0x6c), 0.0f);
  // Negative zero compares equal to zero, so the equality check above cannot tell them apart and
  // the sign bit has to be tested. 0x6d serves as the contrast with a positive zero.
  EXPECT_TRUE(std::signbit(owner.GetMinFloat(0x6c)));
  EXPECT_TRUE(std::signbit(owner.GetMinSliderFloat(0x6c)));
  EXPECT_EQ(owner.GetMaxFloat(0x6c), 1.5f);
  EXPECT_FALSE(std::signbit(owner.GetMinFloat(0x6d)));

  const ParamDescriptor scale = owner.GetDescriptor(0x1);
  // The slider covers a tenth of the allowed range here, so the two maxima must not be mixed up
  // when a row is edited.
  EXPECT_EQ(scale.mMaxFloat, 6000.0f);
  EXPECT_EQ(scale.mMaxSliderFloat, 600.0f);
  const ParamDescriptor fine = owner.GetDescriptor(0x123);
  EXPECT_EQ(fine.mMaxFloat, 0.4f);
  EXPECT_EQ(fine.mMaxSliderFloat, 0.0078125f);

  const ParamDescriptor shadow = owner.GetDescriptor(0xe);
  EXPECT_EQ(shadow.mReservedByte, 1);
  EXPECT_EQ(shadow.mReservedFlag, 1);
  const ParamDescriptor group = owner.GetDescriptor(0x3ee0ccc);
  EXPECT_EQ(group.mReservedFlag, 0);
  EXPECT_EQ(group.mReservedWord, 73u);
  EXPECT_EQ(owner.GetDescriptor(0xfe8).mReservedWord, 10u);
  EXPECT_EQ(owner.GetDescriptor(0x7d20ffd).mReservedWord, 72u);
  // Reserved byte and reserved flag are independent: 0xe has both set, while 0x831 has the byte
  // set and the flag clear.
  EXPECT_EQ(owner.GetDescriptor(0x831).mReservedByte, 1);
  EXPECT_EQ(owner.GetDescriptor(0x831).mReservedFlag, 0);

  // Nothing is locked by default, and the fields the table leaves out keep their defaults.
  for (const StandardParamRow& row : StandardParamRows()) {
    const ParamDescriptor d = owner.GetDescriptor(row.mID);
    EXPECT_EQ(d.mLockDefault, 0);
    EXPECT_EQ(d.mReservedShort, 2);
    EXPECT_EQ(d.mParamUIFlags, 0u);
    EXPECT_EQ(d.mDownResourceID, -1);
    EXPECT_EQ(d.mHasAltDefault, 0);
  }
}

TEST(StandardParamTable, RingsCloseExceptTheThreeKnownOpenOnes) {
  const ParamDescription table(true);
  // The result leaves out the starting identifier and lists the others in walk order: from 0x1 to
  // 0x2, then 0x13, whose master leads back to 0x1.
  EXPECT_EQ(LockRingMembers(table, 0x1), (std::vector<uint32_t>{0x2, 0x13}));
  EXPECT_EQ(LockRingMembers(table, 0x18), (std::vector<uint32_t>{0x19, 0x1a, 0x1b}));
  EXPECT_EQ(LockRingMembers(table, 0x4), (std::vector<uint32_t>{0x9}));
  // A row that names itself and a row with no master both give an empty list, so callers need no
  // separate case for them.
  EXPECT_TRUE(LockRingMembers(table, 0x71).empty());  // names itself
  EXPECT_TRUE(LockRingMembers(table, 0x74).empty());  // no master

  const std::vector<uint32_t> open{0x300, 0x301, 0x302};
  // The search over this map and the table's own list have to agree. A row edit that opens or
  // closes a ring changes the result and fails here.
  EXPECT_EQ(FindOpenLockRings(table), open);
  EXPECT_EQ(StandardTableOpenLockRings(), open);
  // 0x300 -> 0x9 -> 0x4 -> 0x9 ...: the walk stops at the repeat.
  EXPECT_EQ(LockRingMembers(table, 0x300), (std::vector<uint32_t>{0x9, 0x4}));
  // The wording is compared as a whole, with identifiers in hexadecimal and in the order given.
  EXPECT_EQ(DescribeOpenLockRings(open),
            "lock rings that do not close: 0x300 0x301 0x302 "
            "(walks over them stop at the first repeated member)");
}

TEST(StandardParamTable, WalkingEveryRingTerminatesWithinTheTable) {
  const ParamDescription table(true);
  for (const uint32_t id : table.Identifiers()) {
    const std::vector<uint32_t> ring = LockRingMembers(table, id);
    // A walk can meet at most as many members as the table has entries. The check below adds that
    // no member is listed twice, which is what makes a walk over an open ring end.
    EXPECT_LE(ring.size(), table.size());
    EXPECT_EQ(std::set<uint32_t>(ring.begin(), ring.end()).size(), ring.size());
    // Instance numbers walk the base's ring too.
    EXPECT_LE(LockRingMembers(table, id | 0x3000).size(), table.size());
  }
}

}  // namespace
