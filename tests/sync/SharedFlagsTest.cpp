#include <gtest/gtest.h>
#include <dlfcn.h>

#include "sync/SharedFlags.h"

// The flag is data the library exports for the modules to read; nothing sets it.
TEST(SharedFlags, TheLibraryExportsTheFlagAndItStartsFalse) {
  void* library = dlopen("libKRV7_Common_64_AE.so", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto* exported =
      static_cast<const bool*>(dlsym(library, "gBlockAllEventsNotNeededForNestedRender"));
  ASSERT_NE(exported, nullptr);
  EXPECT_FALSE(*exported);
  EXPECT_FALSE(gBlockAllEventsNotNeededForNestedRender);
  dlclose(library);
}
