// A range of lines cut into at most 64 contiguous groups, the base of every render process,
// and the job that covers one group.
#pragma once

#include <cstdint>

#include "image/queue/Job.h"
#include "host/HostDependent.h"

class LineGroup : public HostDependent {
 public:
  static constexpr int kMaxGroups = 64;

  LineGroup() = default;
  explicit LineGroup(Host* host) : HostDependent(host) {}
  ~LineGroup() override;

  // Balanced: the first n mod groups groups are one line longer. Not balanced: runs of
  // ceil(n / groups) lines, at least 4 (fewer only for 1 to 3 lines), as many as fill the
  // lines. No groups for n <= 0.
  void LineGroupSetup(int lines, int groups, int firstLine, bool balanced);

  // Renders all groups; true when the render was stopped.
  virtual bool Process() = 0;

  // Groups to ask for with a job queue on `processors` processors: the processor count times
  // the multiplier while that is at most 64, else (or with processorsOnly) up to 64.
  static int GroupsForProcessors(unsigned long processors, bool processorsOnly,
                                 unsigned multiplier = 2);

  int GetLineCount() const { return mLineCount; }
  int GetGroupCount() const { return mGroupCount; }
  int GetFirstLine(int group) const { return mFirstLine[group]; }
  int GetLastLine(int group) const { return mLastLine[group]; }
  bool IsSetUp() const { return mSetUp; }

 protected:
  int32_t mLineCount = 0;
  int32_t mGroupCount = 0;
  int32_t mFirstLine[kMaxGroups] = {};
  int32_t mLastLine[kMaxGroups] = {};  // inclusive
  bool mSetUp = false;
};

class LineSequence : public Job {
 public:
  int32_t mFirstLine = 0;
  int32_t mLastLine = -1;  // inclusive
};
