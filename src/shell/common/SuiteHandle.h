// A host suite acquired for one scope and released on every exit.
#pragma once

#include "aesdk/aesdk.h"

// Acquires a host suite in the constructor and releases it in the destructor, so callers test the
// object before using Get. The name pointer is stored, not copied, and must outlive the object.
class StSuite {
 public:
  StSuite(const PF_InData* in, const char* name, int32_t version) : mName(name), mVersion(version) {
    if (in != nullptr && in->pica_basicP != nullptr && in->pica_basicP->AcquireSuite != nullptr) {
      const void* table = nullptr;
      if (in->pica_basicP->AcquireSuite(name, version, &table) == kSPNoError && table != nullptr) {
        mBasic = in->pica_basicP;
        mSuite = table;
      }
    }
  }
  ~StSuite() {
    // mBasic is set only together with mSuite, so this test covers both pointers.
    if (mSuite != nullptr && mBasic->ReleaseSuite != nullptr) mBasic->ReleaseSuite(mName, mVersion);
  }
  StSuite(const StSuite&) = delete;
  StSuite& operator=(const StSuite&) = delete;

  template <typename T>
  const T* Get() const {
    return static_cast<const T*>(mSuite);
  }
  explicit operator bool() const { return mSuite != nullptr; }

 private:
  const SPBasicSuite* mBasic = nullptr;
  const void* mSuite = nullptr;
  const char* mName;
  int32_t mVersion;
};
