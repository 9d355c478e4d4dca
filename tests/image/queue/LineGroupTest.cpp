/*
 * Checks how lines are divided into groups and how many groups a processor count gives. Split
 * exposes the inclusive first and last lines as lengths, which the tests compare with tables and
 * then walk to prove that the runs join without gaps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "image/queue/LineGroup.h"

namespace {

class Split : public LineGroup {
 public:
  bool Process() override { return false; }
  std::vector<int> Lengths() const {
    std::vector<int> lengths;
    for (int i = 0; i < mGroupCount; ++i) lengths.push_back(mLastLine[i] - mFirstLine[i] + 1);
    return lengths;
  }
};

std::vector<int> Repeat(int length, int times) { return std::vector<int>(size_t(times), length); }

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct SplitCase {
  int lines, groups, first;
  std::vector<int> lengths;
};

TEST(LineGroupTest, UnbalancedSplitsMakeContiguousRunsOfAtLeastFourLines) {
  // The length is the quotient rounded up, but at least 4, and the last group takes what is left.
  // For 100 lines in 8 groups that is 13, so 7 * 13 = 91 and a last group of 9. Groups are capped
  // at 64: 10000 lines in 100 groups give 157 each and 109 at the end. No lines give no groups.
  const SplitCase cases[] = {
      {100, 8, 0, Concat(Repeat(13, 7), {9})},
      {100, 64, 0, Repeat(4, 25)},
      {200, 64, 0, Repeat(4, 50)},
      {3, 8, 0, {3}},
      {1, 1, 0, {1}},
      {5, 2, 0, {4, 1}},
      {10000, 100, 0, Concat(Repeat(157, 63), {109})},
      {0, 8, 0, {}},
      {-4, 8, 0, {}},
      {100, 0, 0, {100}},
      {20, 4, 7, Repeat(5, 4)},
  };
  for (const SplitCase& c : cases) {
    Split split;
    split.LineGroupSetup(c.lines, c.groups, c.first, false);
    SCOPED_TRACE(testing::Message() << c.lines << " lines in " << c.groups << " groups");
    EXPECT_TRUE(split.IsSetUp());
    EXPECT_EQ(split.Lengths(), c.lengths);
    int next = c.first;
    for (int i = 0; i < split.GetGroupCount(); ++i) {
      EXPECT_EQ(split.GetFirstLine(i), next);
      next = split.GetLastLine(i) + 1;
    }
    if (c.lines > 0) EXPECT_EQ(next, c.first + c.lines);
  }
}

TEST(LineGroupTest, BalancedSplitGivesTheRemainderToTheFirstGroupsFromTheFirstLine) {
  Split split;
  split.LineGroupSetup(10, 4, 5, true);
  EXPECT_EQ(split.Lengths(), (std::vector<int>{3, 3, 2, 2}));
  EXPECT_EQ(split.GetFirstLine(0), 5);
  EXPECT_EQ(split.GetLastLine(3), 14);
}

TEST(LineGroupTest, GroupCountsFollowTheProcessorCount) {
  struct Case {
    unsigned long processors;
    bool processorsOnly;
    unsigned multiplier;
    int groups;
  };
  // A product above 64 falls back to the processor count, itself capped at 64: 40 * 2 = 80 gives
  // 40, and 8 * 16 = 128 gives 8.
  const Case cases[] = {
      {1, false, 2, 2},    {2, false, 2, 4},   {16, false, 2, 32}, {32, false, 2, 64},
      {40, false, 2, 40},  {100, true, 2, 64}, {100, false, 2, 64}, {16, true, 2, 16},
      {8, false, 1, 8},    {8, false, 8, 64},  {8, false, 16, 8},  {1ul << 40, false, 2, 64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineGroup::GroupsForProcessors(c.processors, c.processorsOnly, c.multiplier), c.groups)
        << c.processors << " processors, multiplier " << c.multiplier;
  }
}

}  // namespace
