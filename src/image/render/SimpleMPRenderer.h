// A lightweight renderer base for image utilities, run in lines or strips of rows or of
// columns by SimpleRenderProcess.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image/queue/LineGroup.h"
#include "image/render/KRVRenderProcess.h"
#include "platform/math/Geometry.h"  // LongRect

class BankQueue;
class PixWorld;
class SimpleRenderLineSequence;

class SimpleMPRenderer {
 public:
  SimpleMPRenderer(int width, int height, Host* host, bool noMultiprocessing, const PixWorld* source,
                   const PixWorld* destination);
  // The size is the destination's (0 without storage).
  SimpleMPRenderer(const PixWorld* source, const PixWorld* destination, Host* host, bool noMultiprocessing);
  virtual ~SimpleMPRenderer();

  virtual void RenderLine(uint32_t line);
  virtual void RenderLine(uint32_t line, uint32_t pass);
  virtual void RenderLine(uint32_t line, int32_t first, int32_t last, SimpleRenderLineSequence* job);
  virtual void RenderColumn(uint32_t column, uint32_t pass, SimpleRenderLineSequence* job);
  virtual void RenderStrip(LongRect& strip, uint32_t pass, SimpleRenderLineSequence* job);
  virtual void RenderLineChunk(uint32_t line, int32_t first, int32_t last, uint32_t pass,
                               SimpleRenderLineSequence* job);
  virtual void RenderColumnChunk(uint32_t column, int32_t first, int32_t last, uint32_t pass,
                                 SimpleRenderLineSequence* job);
  virtual void InitTaskData(int32_t group);

  // Null with the no-multiprocessing flag or a host that cannot multiprocess; else the
  // module's queue (null with one processor).
  BankQueue* GetBankQueue();

  bool mNoMultiprocessing;
  bool mSkip = false;  // when set, a process renders nothing
  const PixWorld* mSource;
  const PixWorld* mDestination;
  Host* mHost;
  int32_t mHeight;
  int32_t mWidth;
};

class SimpleRenderLineSequence : public LineSequence {
 public:
  void Process() override;

  SimpleMPRenderer* mRenderer = nullptr;
  bool mUseQueue = false;
  Host* mHost = nullptr;
  uint32_t mPass = 0;
  int32_t mGroupIndex = 0;
  bool mByColumns = false;
  MPProcessStyle mStyle = kStyleLines;
  bool mAborted = false;
};

class SimpleRenderProcess : public LineGroup {
 public:
  SimpleRenderProcess(Host* host, SimpleMPRenderer* renderer, bool processorsOnly = false,
                      bool byColumns = false, unsigned multiplier = 1, bool singleGroup = false);
  ~SimpleRenderProcess() override;

  bool Process() override;
  // True when the render was stopped. Raises a job's failure once all jobs have ended.
  bool Process(uint32_t pass, MPProcessStyle style);

  bool GetUseQueue() const { return mUseQueue; }

 private:
  SimpleMPRenderer* mRenderer;
  bool mUseQueue = false;
  bool mByColumns;
  std::vector<std::unique_ptr<SimpleRenderLineSequence>> mJobs;
};
