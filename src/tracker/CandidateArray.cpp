/*
 * Keeps a fixed-size candidate list in order by shifting entries in place, without allocating;
 * mCount bounds the entries in use.
 */
#include "tracker/CandidateArray.h"

#include <algorithm>
#include <utility>

void InsertToCandidate(CandidateArray& array, float error, Vector2 position) {
  int at = 0;
  while (at < array.mCount && !(array.mEntries[at].mError > error)) ++at;
  if (at == array.mCount) {
    if (array.mCount >= kMaxCandidates) return;
    array.mEntries[at].mError = error;
    array.mEntries[at].mPosition = position;
    ++array.mCount;
    return;
  }
  // On a full list of 25 the shift starts at index 24 and overwrites the last entry; with 3
  // entries it starts at 3, the first free place.
  const int last = std::min(array.mCount, kMaxCandidates - 1);
  for (int k = last; k > at; --k) array.mEntries[k] = array.mEntries[k - 1];
  array.mCount = std::min(array.mCount + 1, kMaxCandidates);
  array.mEntries[at].mError = error;
  array.mEntries[at].mPosition = position;
}

void SortCandidates(CandidateArray& array) {
  for (int k = array.mCount - 1; k >= 1; --k) {
    CandidateEntry* entries = array.mEntries;
    // Going from the end, one pass can carry a late small error to the front. With a first error
    // of 100 the difference must exceed 0.5.
    if (double(entries[k - 1].mError) - double(entries[k].mError) > 0.005 * double(entries[0].mError)) {
      std::swap(entries[k - 1], entries[k]);
    }
  }
}

void DropCandidates(CandidateArray& array, float reference, int level) {
  constexpr int kKeepAbove10 = 5;
  constexpr int kKeepBelow10 = 6;
  if (level > 10) {
    array.mCount = std::min(array.mCount, kKeepAbove10);
  } else if (level < 10) {
    const float limit = 0.2f * reference;
    while (array.mCount > kKeepBelow10 && array.mEntries[array.mCount - 1].mError > limit) --array.mCount;
  }
}
