// The matcher's short list: insertion order and vote counters, the one-pass sort with its
// tolerance, and the trimming rules per level.
#include <gtest/gtest.h>

#include "tracker/CandidateArray.h"

namespace {

CandidateArray Filled(int count, float first = 1.0f, float step = 1.0f) {
  CandidateArray a;
  for (int k = 0; k < count; ++k) {
    a.mEntries[k].mError = first + step * float(k);
    a.mEntries[k].mPosition = Vector2{float(k), -float(k)};
    a.mEntries[k].mVotes = 100 + k;
  }
  a.mCount = count;
  return a;
}

bool Same(const CandidateArray& a, const CandidateArray& b) {
  if (a.mCount != b.mCount) return false;
  for (int k = 0; k < kMaxCandidates; ++k) {
    const CandidateEntry &x = a.mEntries[k], &y = b.mEntries[k];
    if (x.mError != y.mError || x.mPosition.x != y.mPosition.x || x.mPosition.y != y.mPosition.y ||
        x.mVotes != y.mVotes) {
      return false;
    }
  }
  return true;
}

TEST(CandidateArray, InsertionKeepsOrderAndTheDisplacedVoteCounter) {
  CandidateArray a = Filled(4);
  InsertToCandidate(a, 2.0f, Vector2{7, 7});  // equal errors keep the older first
  ASSERT_EQ(a.mCount, 5);
  EXPECT_EQ(a.mEntries[1].mPosition.x, 1.0f);
  EXPECT_EQ(a.mEntries[2].mPosition.x, 7.0f);
  EXPECT_EQ(a.mEntries[2].mVotes, 102);  // the counter of the entry that held the place
  EXPECT_EQ(a.mEntries[3].mVotes, 102);  // which moved back whole
  EXPECT_EQ(a.mEntries[4].mError, 4.0f);

  CandidateArray appended = Filled(3);
  appended.mEntries[3].mVotes = 55;
  InsertToCandidate(appended, 9.0f, Vector2{1, 1});
  EXPECT_EQ(appended.mCount, 4);
  EXPECT_EQ(appended.mEntries[3].mError, 9.0f);
  EXPECT_EQ(appended.mEntries[3].mVotes, 55);
}

TEST(CandidateArray, AFullArrayDropsItsLastOrTheNewcomer) {
  CandidateArray full = Filled(kMaxCandidates);
  const CandidateArray before = full;
  InsertToCandidate(full, 1000.0f, Vector2{3, 3});
  EXPECT_TRUE(Same(full, before));
  InsertToCandidate(full, 0.5f, Vector2{3, 3});
  EXPECT_EQ(full.mCount, kMaxCandidates);
  EXPECT_EQ(full.mEntries[0].mError, 0.5f);
  EXPECT_EQ(full.mEntries[kMaxCandidates - 1].mError, before.mEntries[kMaxCandidates - 2].mError);
}

TEST(CandidateArray, SortIsOnePassFromTheEndWithATolerance) {
  CandidateArray close = Filled(3, 100.0f, 0.0f);
  close.mEntries[1].mError = 100.4f;  // 0.4 above its successor: within 0.5 % of 100
  close.mEntries[2].mError = 100.0f;
  SortCandidates(close);
  EXPECT_EQ(close.mEntries[1].mPosition.x, 1.0f);

  CandidateArray apart = Filled(3, 100.0f, 0.0f);
  apart.mEntries[1].mError = 100.6f;
  SortCandidates(apart);
  EXPECT_EQ(apart.mEntries[1].mPosition.x, 2.0f);
  EXPECT_EQ(apart.mEntries[2].mVotes, 101);  // swapped whole

  // One pass carries the smallest from the end to the front, but no further sorting.
  CandidateArray reversed = Filled(4, 40.0f, -10.0f);  // 40, 30, 20, 10
  SortCandidates(reversed);
  const float expected[] = {10.0f, 40.0f, 30.0f, 20.0f};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(reversed.mEntries[k].mError, expected[k]) << k;
}

TEST(CandidateArray, DropRulesPerLevel) {
  CandidateArray many = Filled(20);
  DropCandidates(many, 0.0f, 11);
  EXPECT_EQ(many.mCount, 5);
  CandidateArray few = Filled(3);
  DropCandidates(few, 0.0f, 12);
  EXPECT_EQ(few.mCount, 3);
  CandidateArray ten = Filled(20);
  DropCandidates(ten, 0.0f, 10);
  EXPECT_EQ(ten.mCount, 20);

  // Level 9: trailing errors above 0.2 × reference go, never below six entries.
  CandidateArray seven = Filled(7);  // errors 1 .. 7
  DropCandidates(seven, 0.0f, 9);
  EXPECT_EQ(seven.mCount, 6);
  CandidateArray kept = Filled(7);
  DropCandidates(kept, 35.0f, 9);  // limit 7
  EXPECT_EQ(kept.mCount, 7);
  CandidateArray trimmed = Filled(12);  // errors 1 .. 12, limit 9
  DropCandidates(trimmed, 45.0f, 5);
  EXPECT_EQ(trimmed.mCount, 9);
}

}  // namespace
