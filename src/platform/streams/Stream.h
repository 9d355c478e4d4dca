#pragma once

#include <cstdint>

#include "platform/streams/Endian.h"
#include "platform/streams/StreamErrors.h"

// An abstract byte stream with a position. Every operation returns a result code (0 for
// success, a negative Mac OS number otherwise) and never throws. The typed operators convert
// through the stream's byte-order converter and store the result of their Read or Write in
// the error word, overwriting what was there: a reader checks it after each value or after a
// whole record.
class Stream {
 public:
  virtual ~Stream() = default;

  virtual int32_t Skip(int64_t count) = 0;
  virtual int32_t GetPosition(int64_t* position) const = 0;
  virtual int32_t SetPosition(int64_t position) = 0;
  virtual int32_t Read(void* destination, int64_t count) = 0;
  virtual int32_t Write(const void* source, int64_t count) = 0;
  virtual int32_t Reserve(int64_t count);
  virtual const BaseEndian& Endianess() const = 0;

  Stream& operator<<(int16_t value);
  Stream& operator<<(uint16_t value);
  Stream& operator<<(int32_t value);
  Stream& operator<<(uint32_t value);
  Stream& operator<<(float value);
  Stream& operator<<(const Float80& value);

  Stream& operator>>(int16_t& value);
  Stream& operator>>(uint16_t& value);
  Stream& operator>>(int32_t& value);
  Stream& operator>>(uint32_t& value);
  Stream& operator>>(float& value);
  Stream& operator>>(Float80& value);

  int16_t GetError() const { return mError; }
  // Record readers set it when the bytes went through but do not form a valid record.
  void SetError(int32_t error) { mError = static_cast<int16_t>(error); }

  // 0 for current records; a reader of an older layout may be told the layout's version.
  int16_t GetFormatVersion() const { return mFormatVersion; }
  void SetFormatVersion(int16_t version) { mFormatVersion = version; }

 private:
  template <typename T>
  Stream& WriteConverted(T value);
  template <typename T>
  Stream& ReadConverted(T& value);

  int16_t mError = 0;
  int16_t mFormatVersion = 0;
};
