#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// How a new map's cells start.
enum class CellStart : uint8_t {
  // Zero, from calloc: a fresh block from the system is already zero; a block the heap
  // recycles is cleared by calloc, on the calling thread.
  kZeroed,
  // As the heap hands them over, from a cache line on: for a maker that writes every cell
  // before anything reads one, so that a recycled block is not cleared first on the calling
  // thread.
  kUnwritten,
};

// A map's cells taken from calloc or aligned_alloc as CellStart says. Elements made without
// a value keep what the block holds, so the storage is only ever sized by construction, never
// by resize.
template <typename T>
struct MapCellAllocator {
  using value_type = T;
  // Unwritten cells start on a cache line, so that rows of whole lines can be streamed.
  static constexpr size_t kAlignment = 64;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  MapCellAllocator() = default;
  explicit MapCellAllocator(CellStart s) : start(s) {}
  template <typename U>
  MapCellAllocator(const MapCellAllocator<U>& other) : start(other.start) {}
  T* allocate(size_t n) {
    if (n > (std::numeric_limits<size_t>::max() - kAlignment) / sizeof(T)) throw std::bad_alloc();
    const size_t lines = (n * sizeof(T) + kAlignment - 1) / kAlignment;
    void* block = start == CellStart::kZeroed ? std::calloc(n, sizeof(T))
                                              : std::aligned_alloc(kAlignment, lines * kAlignment);
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t) { std::free(block); }
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
  // Every block goes back through free, whichever way it was had.
  friend bool operator==(const MapCellAllocator&, const MapCellAllocator&) { return true; }
  friend bool operator!=(const MapCellAllocator&, const MapCellAllocator&) { return false; }

  CellStart start = CellStart::kZeroed;
};

template <typename T>
using MapCells = std::vector<T, MapCellAllocator<T>>;
