#pragma once

#include <cstdint>
#include <list>

#include "gl/runtime/Resource.h"

namespace OGL_KRV6_AE {

// A pool of released objects kept for reuse under a byte budget. Acquiring takes the first
// kept object that fits, from the most recently released on, or makes a new one; releasing
// keeps the object at the front and deletes from the back while the kept bytes exceed the
// budget (an object larger than the whole budget is deleted at once). While finalized, released objects are neither kept nor deleted.
//
// The key type answers `bool Prepare()` (may adjust itself; false gives no object) and
// `bool Accepts(const Key& kept) const`; the buffer type answers `const Key& PoolKey() const`,
// `std::int64_t PoolBytes() const` and `static Buffer* New(const Key&)` (which may throw).
// Used only on the GL worker, or under its request lock.
template <class Key, class Buffer, std::int64_t Budget>
class ResourceFactory : public Resource {
 public:
  static constexpr std::int64_t kBudget = Budget;

  ResourceFactory() = default;
  ~ResourceFactory() override { delete mKept; }

  Buffer* Acquire(const Key& wanted) {
    mFinalized = false;
    if (mKept == nullptr) mKept = new std::list<Buffer*>();
    Key key = wanted;
    if (!key.Prepare()) return nullptr;
    for (auto it = mKept->begin(); it != mKept->end(); ++it) {
      if (key.Accepts((*it)->PoolKey())) {
        Buffer* found = *it;
        mKeptBytes -= found->PoolBytes();
        mKept->erase(it);
        return found;
      }
    }
    return Buffer::New(key);
  }

  void Release(Buffer* buffer) {
    if (buffer == nullptr || mFinalized) return;
    // An object above the budget on its own is deleted at once; it does not push out
    // everything kept before it.
    if (buffer->PoolBytes() > Budget) {
      delete buffer;
      return;
    }
    if (mKept == nullptr) mKept = new std::list<Buffer*>();
    mKeptBytes += buffer->PoolBytes();
    mKept->push_front(buffer);
    while (mKeptBytes > Budget && !mKept->empty()) {
      Buffer* oldest = mKept->back();
      mKept->pop_back();
      mKeptBytes -= oldest->PoolBytes();
      delete oldest;
    }
  }

  // Deletes every kept object, oldest first, and the list itself.
  void Empty() {
    if (mKept != nullptr) {
      while (!mKept->empty()) {
        Buffer* oldest = mKept->back();
        mKept->pop_back();
        delete oldest;
      }
      delete mKept;
      mKept = nullptr;
    }
    mKeptBytes = 0;
  }

  void Finalize() override {
    Empty();
    mFinalized = true;
  }
  void Dump() override {}

  bool IsFinalized() const { return mFinalized; }
  std::int64_t KeptBytes() const { return mKeptBytes; }
  std::size_t KeptCount() const { return mKept == nullptr ? 0 : mKept->size(); }
  // Kept objects, front (most recently released) first.
  const std::list<Buffer*>* Kept() const { return mKept; }

 private:
  std::list<Buffer*>* mKept = nullptr;
  std::int64_t mKeptBytes = 0;
  bool mFinalized = false;
};

}  // namespace OGL_KRV6_AE
