// What the fuzz targets that drive the shell through the test host share: a check that stops
// the run, the input taken value by value, and a filter that declares nothing of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "shell/FilterShell.h"

namespace fuzzsupport {

inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Takes values off the input; zeros once it is used up.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  template <typename T>
  T Take() {
    T value{};
    const size_t count = std::min(sizeof value, mSize - mAt);
    if (count > 0) std::memcpy(&value, mData + mAt, count);
    mAt += count;
    return value;
  }
  // Up to `most` bytes, the count taken first.
  std::string Bytes(size_t most) {
    const size_t wanted = Take<uint8_t>() % (most + 1);
    const size_t count = std::min(wanted, mSize - mAt);
    std::string text(reinterpret_cast<const char*>(mData + mAt), count);
    mAt += count;
    return text;
  }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mAt = 0;
};

// A filter with the input layer alone, whose operations the targets call directly.
class BareFilter : public FilterShell {
 public:
  const char* GetFilterName() const override { return "KRV Fuzz"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
};

}  // namespace fuzzsupport
