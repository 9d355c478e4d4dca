#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "compat/MemoryHandles.h"

// A fixture for tests of streams that leave a handle with the caller: at the end the handle
// must be unlocked, and disposing of it must leave no handle behind.
class HandleLeakCheck : public testing::Test {
 protected:
  void TearDown() override {
    if (mHandle != nullptr) {
      EXPECT_EQ(MemoryHandles::LockCount(mHandle), 0);
      DisposeHandle(mHandle);
    }
    EXPECT_EQ(MemoryHandles::LiveCount(), mLiveBefore);
  }

  std::size_t mLiveBefore = MemoryHandles::LiveCount();
  Handle mHandle = nullptr;
};
