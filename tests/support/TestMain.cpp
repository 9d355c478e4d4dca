// Test entry: every test process gets its own user folders, so no test reads or writes the
// real preferences or presets of whoever runs it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempFolder.h"

int main(int argc, char** argv) {
  krvtest::TempFolder home;
  setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home.path() / "cache").c_str(), 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
