// Passes every operation to another stream and remembers the first that failed, so a writer
// that hands the stream to code it does not control (a filter's or the Beat Reactor's
// writer) still learns of a failure that a later success would hide.
//
// A reader that probes for an optional record may read past the end and then go back to
// where it started: a failed read or skip is forgotten when the stream is set back to the
// position the failure happened at, or before it. A failed write is never forgotten.
#pragma once

#include <cstdint>

#include "platform/streams/Stream.h"

class FirstErrorStream : public Stream {
 public:
  explicit FirstErrorStream(Stream& inner) : mInner(inner) {}

  int32_t Skip(int64_t count) override {
    const int64_t at = Position();
    return NoteRead(mInner.Skip(count), at);
  }
  int32_t GetPosition(int64_t* position) const override { return mInner.GetPosition(position); }
  int32_t SetPosition(int64_t position) override {
    const int32_t result = mInner.SetPosition(position);
    if (result == 0 && mFirst != 0 && mForgettable && position <= mFirstAt) mFirst = 0;
    return Note(result);
  }
  int32_t Read(void* destination, int64_t count) override {
    const int64_t at = Position();
    return NoteRead(mInner.Read(destination, count), at);
  }
  int32_t Write(const void* source, int64_t count) override { return Note(mInner.Write(source, count)); }
  int32_t Reserve(int64_t count) override { return Note(mInner.Reserve(count)); }
  const BaseEndian& Endianess() const override { return mInner.Endianess(); }

  int32_t FirstError() const { return mFirst != 0 ? mFirst : GetError(); }

 private:
  int64_t Position() const {
    int64_t position = -1;
    if (mFirst == 0 && mInner.GetPosition(&position) != 0) position = -1;
    return position;
  }
  int32_t Note(int32_t result) {
    if (mFirst == 0 && result != 0) {
      mFirst = result;
      mForgettable = false;
    }
    return result;
  }
  int32_t NoteRead(int32_t result, int64_t at) {
    if (mFirst == 0 && result != 0) {
      mFirst = result;
      mFirstAt = at;
      mForgettable = at >= 0;
    }
    return result;
  }

  Stream& mInner;
  int32_t mFirst = 0;
  int64_t mFirstAt = -1;
  bool mForgettable = false;
};
