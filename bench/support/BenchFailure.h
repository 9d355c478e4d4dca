#pragma once

#include <cstdio>
#include <string>

namespace krvbench {

// Says on stderr what stopped the bench and gives its exit status, so no bench fails silently.
inline int Failed(const std::string& what) {
  std::fprintf(stderr, "bench failed: %s\n", what.c_str());
  std::fflush(stderr);
  return 1;
}

}  // namespace krvbench
