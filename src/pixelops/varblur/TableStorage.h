#pragma once

#include <cstddef>
#include <cstdint>

// Uninitialised storage for summed-area tables of hundreds of megabytes: aligned to 2 MiB and
// offered to the kernel as huge pages, so the table build's own first writes fault the pages
// in on its workers side by side, instead of a zero fill on the calling thread first.
class TableStorage {
 public:
  // Throws std::bad_alloc when the memory cannot be had.
  explicit TableStorage(size_t values);
  ~TableStorage();
  TableStorage(const TableStorage&) = delete;
  TableStorage& operator=(const TableStorage&) = delete;

  uint64_t* Data() const { return mData; }

 private:
  uint64_t* mData = nullptr;
};
