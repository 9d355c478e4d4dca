// The toolkit inside the shared library while the three modules are loaded the way a host
// loads them: the worker starts on a toolkit call and never outlives the library.
#include <dirent.h>
#include <unistd.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "testhost/ModuleLoader.h"

namespace {

// Linux keeps a directory under /proc/self/task for each live thread, so opening it tells whether
// the thread still runs without asking the library, which may be unloaded by then.
bool ThreadRuns(long id) {
  DIR* task = opendir(("/proc/self/task/" + std::to_string(id)).c_str());
  if (task == nullptr) return false;
  closedir(task);
  return true;
}

struct Library {
  void* handle = nullptr;
  void (*increment)() = nullptr;
  void (*decrement)() = nullptr;
  bool (*frameBufferSupported)() = nullptr;
  long (*workerThreadId)() = nullptr;
  bool (*extensionSupported)(const char*) = nullptr;  // posts every time
};

// The returned vector owns the modules, and clearing it unloads them. An unusable module is
// reported but kept, and the loop goes on to the next.
std::vector<std::unique_ptr<testhost::LoadedModule>> LoadModules() {
  std::vector<std::unique_ptr<testhost::LoadedModule>> modules;
  for (const char* path : {KRV_MODULE_FLOAT, KRV_MODULE_8BIT, KRV_MODULE_16BIT}) {
    modules.push_back(std::make_unique<testhost::LoadedModule>(path));
    EXPECT_TRUE(modules.back()->IsUsable()) << path << ": " << modules.back()->Error();
  }
  return modules;
}

Library OpenLoadedLibrary() {
  Library library;
  // RTLD_NOLOAD finds the library only if it is already loaded. A handle obtained this way adds a
  // reference, so the tests must dlclose it before the library can go.
  library.handle = dlopen(KRV_SHARED_LIB, RTLD_NOW | RTLD_NOLOAD);
  if (library.handle == nullptr) return library;
  // dlsym needs the mangled names; a changed namespace or parameter list makes the lookup return
  // null.
  library.increment = reinterpret_cast<void (*)()>(dlsym(library.handle, "_ZN7KRV6_AE10StaticList9IncrementEv"));
  library.decrement = reinterpret_cast<void (*)()>(dlsym(library.handle, "_ZN7KRV6_AE10StaticList9DecrementEv"));
  library.frameBufferSupported =
      reinterpret_cast<bool (*)()>(dlsym(library.handle, "_ZN11OGL_KRV6_AE22IsFrameBufferSupportedEv"));
  library.workerThreadId = reinterpret_cast<long (*)()>(dlsym(library.handle, "_ZN11OGL_KRV6_AE6Shared14WorkerThreadIdEv"));
  library.extensionSupported =
      reinterpret_cast<bool (*)(const char*)>(dlsym(library.handle, "_ZN11OGL_KRV6_AE20IsExtensionSupportedEPKc"));
  return library;
}

}  // namespace

TEST(GLModules, TheLastDecrementStopsTheWorker) {
  auto modules = LoadModules();
  Library library = OpenLoadedLibrary();
  ASSERT_NE(library.handle, nullptr) << "the modules load the shared library";
  ASSERT_NE(library.increment, nullptr);
  ASSERT_NE(library.frameBufferSupported, nullptr);
  ASSERT_NE(library.workerThreadId, nullptr);
  // Loading the modules alone starts no worker.
  EXPECT_EQ(library.workerThreadId(), 0);
  // Two increments, so the first decrement leaves a count of 1 and must keep the worker running,
  // while the second reaches 0 and must end it before returning.
  library.increment();
  library.increment();
  EXPECT_TRUE(library.frameBufferSupported());
  const long worker = library.workerThreadId();
  ASSERT_NE(worker, 0);
  EXPECT_NE(worker, static_cast<long>(gettid()));
  EXPECT_TRUE(ThreadRuns(worker));
  library.decrement();
  EXPECT_TRUE(ThreadRuns(worker));
  library.decrement();
  EXPECT_FALSE(ThreadRuns(worker));
  EXPECT_EQ(library.workerThreadId(), 0);
  // The next call makes a new worker, which the unload ends.
  ASSERT_NE(library.extensionSupported, nullptr);
  EXPECT_TRUE(library.extensionSupported("GL_ARB_texture_rectangle"));
  const long second = library.workerThreadId();
  EXPECT_TRUE(ThreadRuns(second));
  // Both the modules and the test's own handle hold the library, so both go before the null from
  // dlopen can prove the unload. The function pointers in library are invalid after that.
  modules.clear();
  dlclose(library.handle);
  EXPECT_EQ(dlopen(KRV_SHARED_LIB, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the shared library stayed loaded";
  EXPECT_FALSE(ThreadRuns(second));
}

TEST(GLModules, UnloadingTheLibraryStopsAWorkerTheCountLeftRunning) {
  auto modules = LoadModules();
  Library library = OpenLoadedLibrary();
  ASSERT_NE(library.handle, nullptr);
  // One increment with no decrement keeps the count at 1, so it is left to the unload to end this
  // worker.
  library.increment();
  EXPECT_TRUE(library.frameBufferSupported());
  const long worker = library.workerThreadId();
  EXPECT_TRUE(ThreadRuns(worker));
  modules.clear();
  dlclose(library.handle);
  EXPECT_EQ(dlopen(KRV_SHARED_LIB, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the shared library stayed loaded";
  EXPECT_FALSE(ThreadRuns(worker));
}
