/*
 * Grows an array of records whose raw path pointers belong to the group and are deleted one by one
 * in the destructor.
 */
#include "draw/CPathGroup.h"

#include <algorithm>
#include <climits>
#include <new>

CPathGroup::CPathGroup() { SetIdentityMatrix(&mMap); }

CPathGroup::~CPathGroup() {
  for (int32_t i = 0; i < mCount; ++i) delete mRecords[i].path;
  mCachedMask.reset();
  mRecords.reset();
}

void CPathGroup::AddPath(std::unique_ptr<LPath> path, int32_t mode) {
  if (mCount == mCapacity) {
    if (mCapacity > INT32_MAX - kGrowth) throw std::bad_alloc();
    auto grown = std::make_unique<GroupRecord[]>(std::size_t(mCapacity + kGrowth));
    std::copy(mRecords.get(), mRecords.get() + mCount, grown.get());
    mRecords = std::move(grown);
    mCapacity += kGrowth;
  }
  // Released after any growth, so a failed allocation leaves the path with the argument.
  mRecords[mCount++] = {path.release(), mode};
  mBoundsDirty = true;
  mCachedMask.reset();
}
