// Passes every operation to another stream and remembers the first that failed, so a writer
// that hands the stream to code it does not control (a filter's or the Beat Reactor's
// writer) still learns of a failure that a later success would hide.
#pragma once

#include <cstdint>

#include "platform/streams/Stream.h"

class FirstErrorStream : public Stream {
 public:
  explicit FirstErrorStream(Stream& inner) : mInner(inner) {}

  int32_t Skip(int64_t count) override { return Note(mInner.Skip(count)); }
  int32_t GetPosition(int64_t* position) const override { return mInner.GetPosition(position); }
  int32_t SetPosition(int64_t position) override { return Note(mInner.SetPosition(position)); }
  int32_t Read(void* destination, int64_t count) override { return Note(mInner.Read(destination, count)); }
  int32_t Write(const void* source, int64_t count) override { return Note(mInner.Write(source, count)); }
  int32_t Reserve(int64_t count) override { return Note(mInner.Reserve(count)); }
  const BaseEndian& Endianess() const override { return mInner.Endianess(); }

  int32_t FirstError() const { return mFirst != 0 ? mFirst : GetError(); }

 private:
  int32_t Note(int32_t result) {
    if (mFirst == 0) mFirst = result;
    return result;
  }

  Stream& mInner;
  int32_t mFirst = 0;
};
