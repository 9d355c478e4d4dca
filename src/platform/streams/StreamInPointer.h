#pragma once

#include <cstdint>

#include "platform/streams/Stream.h"

// Reads a block of memory it does not own. Reads, skips and positions past the end fail with
// -39 and before the start with -40; a failed operation moves nothing.
class StreamInPointerBase : public Stream {
 public:
  StreamInPointerBase(const void* data, int64_t size);

  int32_t Skip(int64_t count) override;
  int32_t GetPosition(int64_t* position) const override;
  int32_t SetPosition(int64_t position) override;
  int32_t Read(void* destination, int64_t count) override;
  int32_t Write(const void* source, int64_t count) override;

  int64_t GetSize() const { return mSize; }

 protected:
  void Rebind(const void* data, int64_t size);

 private:
  const uint8_t* mData;
  int64_t mSize;
  int64_t mPosition = 0;
};

template <typename Endian>
class StreamInPointer : public StreamInPointerBase {
 public:
  StreamInPointer(const void* data, int64_t size) : StreamInPointerBase(data, size) {}
  const BaseEndian& Endianess() const override { return mEndian; }

 private:
  Endian mEndian;
};
