// The tiled pass framework: a pass renders rows, columns or blocks of its destination, and
// the process cuts the destination into groups of them and runs one job per group.
#pragma once

#include <cstdint>

#include "image/ImageGeometry.h"
#include "image/queue/LineGroup.h"
#include "image/render/FittedSource.h"

class BaseGenericXYPass {
 public:
  // Throws the memory error when a source of another size cannot be fitted.
  BaseGenericXYPass(const PixWorld* source, const PixWorld* destination, Host* host);
  BaseGenericXYPass(const BaseGenericXYPass&) = delete;
  BaseGenericXYPass& operator=(const BaseGenericXYPass&) = delete;
  virtual ~BaseGenericXYPass();

  virtual void RenderLine(uint32_t line, int32_t group);
  virtual void RenderColumn(uint32_t column, int32_t group);
  virtual void RenderBlock(ShortRect& block, int32_t group);

 private:
  const FittedSource mFittedSource;

 public:
  // The source fitted to the destination: passes read it at destination coordinates.
  const PixWorld* const mSource;
  const PixWorld* mDestination;
  Host* mHost;
};

enum MPRenderMode : int32_t { kModeRows = 0, kModeColumns = 1, kModeRowBlocks = 2, kModeColumnBlocks = 3 };

class GenericXYSequence : public LineSequence {
 public:
  void Process() override;

  Host* mHost = nullptr;
  bool mAborted = false;
  bool mUseQueue = false;
  BaseGenericXYPass* mPass = nullptr;
  MPRenderMode mMode = kModeRows;
  const PixWorld* mDestination = nullptr;
  int32_t mGroupIndex = 0;
};

class GenericXYProcess : private LineGroup {
 public:
  // groups = 0 asks for min(processors, 64) with processorsOnly, else 2 x processors while
  // that is at most 64; one group without a queue.
  GenericXYProcess(Host* host, const PixWorld* source, const PixWorld* destination, bool processorsOnly,
                   int groups);
  ~GenericXYProcess() override;

  using LineGroup::GetFirstLine;
  using LineGroup::GetGroupCount;
  using LineGroup::GetHost;
  using LineGroup::GetLastLine;
  void SetHost(Host* host) override;
  bool Process() override;
  // True when the render was stopped. Raises a job's failure once all jobs have ended.
  bool Process(BaseGenericXYPass& pass, MPRenderMode mode);

  bool GetUseQueue() const { return mUseQueue; }
  int GetRequestedGroups() const { return mRequestedGroups; }

 private:
  BaseGenericXYPass* mPass = nullptr;
  MPRenderMode mMode = kModeRows;
  const PixWorld* mDestination;
  const PixWorld* mSource;
  bool mUseQueue = false;
  // Kept apart from the split's count, which shrinks for short runs.
  int mRequestedGroups = 1;
};
