// The block matcher's short list of displacements, kept in ascending order of error (within
// the tolerance of SortCandidates).
#pragma once

#include <cstdint>

#include "platform/math/Geometry.h"

inline constexpr int kMaxCandidates = 25;

struct CandidateEntry {
  float mError = 0.0f;
  Vector2 mPosition;  // (vertical, horizontal) displacement from the integer base offset
  int32_t mVotes = 0;
};

struct CandidateArray {
  int32_t mCount = 0;
  CandidateEntry mEntries[kMaxCandidates];
};

// Places the entry before the first one with a greater error (equal errors keep the older
// first). Entries from there move back whole, the last falling off a full array; the freed
// place keeps the vote counter of the entry that held it. With no greater error the entry is
// appended, or dropped from a full array.
void InsertToCandidate(CandidateArray& array, float error, Vector2 position);
// One pass from the end: neighbours swap when the earlier error exceeds the later by more
// than 0.5 % of the first error.
void SortCandidates(CandidateArray& array);
// Level 10 keeps all, above 10 at most 5; below 10 trailing entries with an error above
// 0.2 × reference go, down to no fewer than 6.
void DropCandidates(CandidateArray& array, float reference, int level);
