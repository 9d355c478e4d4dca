// The family's data as documented: members in registration order with their names and table
// sizes, and the identifiers earlier versions stored parameters under.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "filters/blur/common/BlurFamily.h"

namespace {

using namespace blurfamily;

// The three arrays run parallel to kMembers: index i describes one member in each. The size check
// is an ASSERT because the loop indexes the arrays by kMembers.size(). The order is not numeric,
// as 192 and 193 stand between 219 and 220.
TEST(BlurFamily, MembersInRegistrationOrder) {
  const int32_t order[] = {216, 217, 218, 219, 192, 193, 220, 221, 222, 223, 224};
  const int names[] = {207, 208, 209, 210, 182, 183, 211, 212, 213, 214, 215};
  const int rows[] = {151, 89, 83, 124, 78, 78, 82, 151, 84, 133, 82};
  ASSERT_EQ(kMembers.size(), std::size(order));
  for (size_t i = 0; i < kMembers.size(); ++i) {
    EXPECT_EQ(kMembers[i].id, order[i]);
    EXPECT_EQ(kMembers[i].nameString, names[i]) << order[i];
    EXPECT_EQ(kMembers[i].paramCount, rows[i]) << order[i];
    EXPECT_EQ(kMembers[i].beatReactor, order[i] == 216 || order[i] == 219 || order[i] == 221 || order[i] == 223);
    // Comparing addresses demands the table's own entry, so a copy or a second entry with the same
    // id would fail.
    EXPECT_EQ(FindMember(order[i]), &kMembers[i]);
  }
  EXPECT_STREQ(FindMember(217)->displayName, "KRV Channel Blur");
  EXPECT_STREQ(FindMember(222)->displayName, "KRV Unsharp Mask");
  EXPECT_EQ(FindMember(225), nullptr);
}

TEST(BlurFamily, EarlierVersionsIdentifiersOfTheNineFiltersThatHaveThem) {
  // Bound and the identifiers of controls 9, 10, ...
  const std::map<int32_t, std::pair<int, std::vector<int32_t>>> documented = {
      {216, {13, {1, 2, 3, 4, 5}}},
      {217, {19, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}},
      {218, {13, {1, 2, 3, 4, 5}}},
      {219, {12, {1, 2, 3, 4}}},
      {220, {12, {1, 2, 3, 4}}},
      {221, {13, {1, 2, 3, 4, 5}}},
      {222, {14, {1, 2, 6, 3, 4, 5}}},
      {223, {16, {1, 2, 5, 9, 6, 3, 4, 7}}},
      {224, {12, {1, 2, 3, 4}}},
  };
  // Equal sizes, together with a successful lookup of each documented id below, leave no room for
  // an additional map.
  ASSERT_EQ(HistoricalIDMaps().size(), documented.size());
  for (const auto& [id, expected] : documented) {
    SCOPED_TRACE(id);
    const HistoricalIDMap* map = FindHistoricalIDMap(id);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->bound, expected.first);
    // Walks the whole array, so slots without a documented identifier must hold 0. For 222,
    // controls 9 to 14 hold 1, 2, 6, 3, 4, 5, which is not ascending.
    for (int control = 0; control < int(map->ids.size()); ++control) {
      int32_t want = 0;
      if (control == 1) want = 0x840013;
      if (control >= 9 && control - 9 < int(expected.second.size())) want = expected.second[size_t(control - 9)];
      EXPECT_EQ(map->ids[size_t(control)], want) << "control " << control;
    }
    // Every stored identifier lies within the bound.
    EXPECT_EQ(8 + int(expected.second.size()), map->bound);
  }
  EXPECT_EQ(FindHistoricalIDMap(192), nullptr);  // Sharpen and Soften keep the shell's numbering
  EXPECT_EQ(FindHistoricalIDMap(193), nullptr);
}

}  // namespace
