// krv-uninstall shares nothing with the modules or the shared library: it needs the C++
// runtime and the C library only (and a sanitizer's runtime in those builds).
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

namespace {

TEST(UninstallerDependencies, LinksOnlyTheRuntime) {
  FILE* pipe = ::popen("readelf -d '" KRV_UNINSTALL_BINARY "' 2>/dev/null", "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
  const int status = ::pclose(pipe);
  if (status != 0) GTEST_SKIP() << "readelf is not available";

  static const std::regex kNeeded(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
  static const std::regex kAllowed(R"((libstdc\+\+|libm|libgcc_s|libc|ld-linux-x86-64|lib(a|ub|t)san)\.so(\.[0-9]+)*)");
  int needed = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kNeeded); it != std::sregex_iterator(); ++it) {
    const std::string library = (*it)[1];
    ++needed;
    EXPECT_TRUE(std::regex_match(library, kAllowed)) << library;
  }
  EXPECT_GT(needed, 0) << text;
  EXPECT_EQ(text.find("KRV7"), std::string::npos) << text;
  EXPECT_EQ(text.find("RUNPATH"), std::string::npos) << text;
}

}  // namespace
