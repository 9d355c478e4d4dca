#pragma once

#include <map>
#include <string>
#include <utility>

#include "gl/draw/Hardware.h"

namespace gltest {

// Feeds the driver strings for one test and returns to the driver afterwards.
class FedStrings {
 public:
  explicit FedStrings(std::map<unsigned, std::string> strings) : mStrings(std::move(strings)) {
    OGL_KRV6_AE::hardwaretest::SetDriverStrings([this](unsigned name) -> const char* {
      const auto it = mStrings.find(name);
      return it == mStrings.end() ? nullptr : it->second.c_str();
    });
  }
  ~FedStrings() { OGL_KRV6_AE::hardwaretest::SetDriverStrings({}); }
  FedStrings(const FedStrings&) = delete;
  FedStrings& operator=(const FedStrings&) = delete;

 private:
  std::map<unsigned, std::string> mStrings;
};

}  // namespace gltest
