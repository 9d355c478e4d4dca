#pragma once

#include <cstddef>
#include <cstdint>

// Uninitialised storage for summed-area tables of hundreds of megabytes: aligned to 2 MiB and
// offered to the kernel as huge pages, so the table build's own first writes fault the pages
// in on its workers side by side, instead of a zero fill on the calling thread first. One
// space may serve several blurs in turn (the passes of one render), so its pages are faulted
// in once; and the block of the last space to go is kept for the next render of the process
// (one block, up to 640 MiB), so the frames of a sequence reuse it.
class TableStorage {
 public:
  TableStorage() = default;
  ~TableStorage();
  TableStorage(const TableStorage&) = delete;
  TableStorage& operator=(const TableStorage&) = delete;

  // At least `values` values, reusing the block held when it is large enough (its contents
  // are then whatever the last user left). Throws std::bad_alloc when they cannot be had.
  uint64_t* Hold(size_t values);

 private:
  uint64_t* mData = nullptr;
  size_t mCapacity = 0;
};
