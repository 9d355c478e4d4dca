#pragma once

#include <cstdint>

#include "platform/streams/Stream.h"

// The position rules of the streams that write into a growing handle. A write or skip that
// passes the capacity asks the concrete stream for room; a negative count may move back but
// never before the start (-40), and an end past the largest position is refused (-50)
// instead of wrapping around. A failed operation writes nothing and moves nothing.
class HandleOutputStream : public Stream {
 public:
  int32_t Skip(int64_t count) override;
  int32_t GetPosition(int64_t* position) const override;
  int32_t SetPosition(int64_t position) override;
  int32_t Write(const void* source, int64_t count) override;

  int64_t GetCapacity() const { return mCapacity; }

 protected:
  explicit HandleOutputStream(int64_t increment) : mIncrement(increment > 0 ? increment : 0) {}

  // Makes room for end bytes: capacity becomes at least end, or a failure is returned.
  virtual int32_t GrowFor(int64_t end) = 0;
  // The handle's bytes, held in place between the two calls; nullptr when they cannot be had.
  virtual char* LockBlock() = 0;
  virtual void UnlockBlock() = 0;

  // Where count bytes from the position end, or -40 / -50.
  int32_t EndOf(int64_t count, int64_t* end) const;
  // The size to grow to for end: at least one increment more, without overflowing.
  int64_t GrownSize(int64_t end) const;

  int64_t mCapacity = 0;
  int64_t mPosition = 0;
  int64_t mIncrement;
};
