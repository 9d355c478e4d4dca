/*
 * Links each Resource into a list on construction and out of it on destruction, so that
 * FinalizeAll can reach them. The links take no lock, so changes to the list must not overlap
 * across threads.
 */
#include "gl/runtime/Resource.h"

#include <new>

namespace OGL_KRV6_AE {

Resource* sAnchor = nullptr;

void* Memory::operator new(std::size_t size) { return ::operator new(size); }
void* Memory::operator new[](std::size_t size) { return ::operator new[](size); }
void* Memory::operator new(std::size_t size, const char*, int) { return ::operator new(size); }
void* Memory::operator new[](std::size_t size, const char*, int) { return ::operator new[](size); }
void Memory::operator delete(void* p) noexcept { ::operator delete(p); }
void Memory::operator delete[](void* p) noexcept { ::operator delete[](p); }
// The language calls this form when a constructor throws inside a new with file and line.
void Memory::operator delete(void* p, const char*, int) noexcept { ::operator delete(p); }
void Memory::operator delete[](void* p, const char*, int) noexcept { ::operator delete[](p); }

Resource::Resource() { Link(); }
// The copy joins the list as an entry of its own, since taking over the source's links would
// corrupt the list.
Resource::Resource(const Resource&) : Memory() { Link(); }
Resource::~Resource() { Unlink(); }

void Resource::Link() {
  mPrevious = nullptr;
  mNext = sAnchor;
  if (sAnchor != nullptr) sAnchor->mPrevious = this;
  sAnchor = this;
}

// Changes nothing in the list for an object FinalizeAll has already taken off, as its links are
// null and it is not the anchor.
void Resource::Unlink() {
  if (mPrevious != nullptr) mPrevious->mNext = mNext;
  if (mNext != nullptr) mNext->mPrevious = mPrevious;
  if (sAnchor == this) sAnchor = mNext;
  mPrevious = nullptr;
  mNext = nullptr;
}

void Resource::FinalizeAll() {
  // Each resource leaves the list once finalized, so the walk stays on live objects: a
  // Finalize that deletes later resources unlinks them from what is still ahead.
  while (Resource* r = sAnchor) {
    try {
      r->Finalize();
    } catch (...) {
    }
    // The pointer is only compared here, not followed, because Finalize may have deleted the
    // object.
    if (sAnchor == r) {
      sAnchor = r->mNext;
      if (r->mNext != nullptr) r->mNext->mPrevious = nullptr;
      r->mPrevious = nullptr;
      r->mNext = nullptr;
    }
  }
  sAnchor = nullptr;
}

}  // namespace OGL_KRV6_AE
