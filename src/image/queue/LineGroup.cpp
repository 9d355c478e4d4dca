/*
 * Works out how many groups to ask for and cuts a run of lines into contiguous, inclusive ranges
 * for render jobs to cover.
 */
#include "image/queue/LineGroup.h"

#include <algorithm>

LineGroup::~LineGroup() = default;

int LineGroup::GroupsForProcessors(unsigned long processors, bool processorsOnly,
                                   unsigned multiplier) {
  const unsigned long capped = std::min<unsigned long>(processors, kMaxGroups);
  if (processorsOnly) return static_cast<int>(capped);
  // With the default multiplier, 8 processors ask for 16 groups, while 40 would give 80 and so
  // fall back to 40.
  if (processors <= kMaxGroups && processors * multiplier <= kMaxGroups) {
    return static_cast<int>(processors * multiplier);
  }
  return static_cast<int>(capped);
}

void LineGroup::LineGroupSetup(int lines, int groups, int firstLine, bool balanced) {
  mSetUp = true;
  mLineCount = lines;
  int count = std::min(groups, lines);
  // The lower bound of 1 keeps the divisions below valid when no groups are asked for.
  count = std::clamp(count, 1, kMaxGroups);
  mGroupCount = 0;
  if (lines <= 0) return;

  if (balanced) {
    const int per = lines / count;
    int longer = lines % count;
    int start = firstLine;
    for (int i = 0; i < count; ++i) {
      const int length = per + (longer > 0 ? 1 : 0);
      if (longer > 0) --longer;
      mFirstLine[i] = start;
      mLastLine[i] = start + length - 1;
      start += length;
    }
    mGroupCount = count;
    return;
  }

  int per = (lines + count - 1) / count;
  // Ten lines in 8 groups would give runs of 2; raised to 4 they become 4, 4 and 2, so fewer
  // groups than asked for are made.
  if (per <= 3) per = lines > 3 ? 4 : lines;
  const int64_t end = int64_t(firstLine) + lines;
  int made = 0;
  for (int64_t start = firstLine; start < end && made < kMaxGroups; start += per) {
    mFirstLine[made] = static_cast<int32_t>(start);
    mLastLine[made] = static_cast<int32_t>(std::min<int64_t>(start + per, end) - 1);
    ++made;
  }
  mGroupCount = made;
}
