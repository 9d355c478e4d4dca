#pragma once

#include <cstdint>

#include "platform/pixels/PixelTypes.h"
#include "platform/streams/Float80.h"

// A byte-order converter. Each conversion returns the value in the stored order; the same
// call turns a stored value back, since a byte reversal is its own inverse.
class BaseEndian {
 public:
  virtual ~BaseEndian() = default;
  virtual bool Swaps() const = 0;
  virtual int16_t Convert(int16_t value) const = 0;
  virtual uint16_t Convert(uint16_t value) const = 0;
  virtual int32_t Convert(int32_t value) const = 0;
  virtual uint32_t Convert(uint32_t value) const = 0;
  virtual float Convert(float value) const = 0;
  virtual Float80 Convert(const Float80& value) const = 0;
  virtual Pix32 Convert(const Pix32& value) const = 0;
};

// Big-endian, the one stored byte order of every record of the suite.
class BigEndian final : public BaseEndian {
 public:
  bool Swaps() const override { return true; }
  int16_t Convert(int16_t value) const override;
  uint16_t Convert(uint16_t value) const override;
  int32_t Convert(int32_t value) const override;
  uint32_t Convert(uint32_t value) const override;
  float Convert(float value) const override;
  Float80 Convert(const Float80& value) const override;
  Pix32 Convert(const Pix32& value) const override;
};
