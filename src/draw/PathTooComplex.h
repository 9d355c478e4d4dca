// The error of a path whose scan conversion would pass one of the rasterizer's limits. It is
// an allocation failure to every caller, which maps it to the host's out-of-memory result.
#pragma once

#include <new>

class PathTooComplex final : public std::bad_alloc {
 public:
  explicit PathTooComplex(const char* what) : mWhat(what) {}
  const char* what() const noexcept override { return mWhat; }

 private:
  const char* mWhat;
};
