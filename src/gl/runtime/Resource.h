#pragma once

#include <cstddef>

#include "gl/GLExport.h"

namespace OGL_KRV6_AE {

// Gives its subclasses their own allocation operators, all on the global allocator (the file
// and line forms ignore the file and line).
class KRV_GL_EXPORT Memory {
 public:
  static void* operator new(std::size_t size);
  static void* operator new[](std::size_t size);
  static void* operator new(std::size_t size, const char* file, int line);
  static void* operator new[](std::size_t size, const char* file, int line);
  static void operator delete(void* p) noexcept;
  static void operator delete[](void* p) noexcept;
  static void operator delete(void* p, const char* file, int line) noexcept;
  static void operator delete[](void* p, const char* file, int line) noexcept;
};

// An object holding a GL name or a large block: it sits on one process-wide list (newest
// first, from sAnchor) so that all of them can be finalized together on the GL worker.
class KRV_GL_EXPORT Resource : public Memory {
 public:
  // Releases what the object holds and leaves it usable as an empty shell.
  virtual void Finalize() = 0;
  virtual ~Resource();
  virtual void Dump() = 0;

  // Finalizes every resource on the list, newest first. A Finalize that throws does not stop
  // the others. Afterwards the list is empty: the objects still exist, and resources made
  // later start a new list.
  static void FinalizeAll();
  static void DumpAll() {}

  Resource* Previous() const { return mPrevious; }
  Resource* Next() const { return mNext; }

 protected:
  Resource();
  Resource(const Resource&);
  Resource& operator=(const Resource&) { return *this; }

 private:
  void Link();
  void Unlink();

  Resource* mPrevious = nullptr;
  Resource* mNext = nullptr;
};

// The most recently made resource on the list.
KRV_GL_EXPORT extern Resource* sAnchor;

}  // namespace OGL_KRV6_AE
