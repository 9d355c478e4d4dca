#pragma once

#include <algorithm>
#include <memory>

// Per destination line: whether it is rendered and its columns [left, right).
struct LineSpans {
  int count = 0;
  std::unique_ptr<bool[]> used;
  std::unique_ptr<int[]> left;
  std::unique_ptr<int[]> right;

  LineSpans() = default;
  explicit LineSpans(int lines) { Resize(lines); }
  // Every line unused with an empty span at the start.
  void Resize(int lines) {
    count = std::max(lines, 0);
    used = std::make_unique<bool[]>(static_cast<size_t>(count));
    left = std::make_unique<int[]>(static_cast<size_t>(count));
    right = std::make_unique<int[]>(static_cast<size_t>(count));
  }
  void UseAll(int width) {
    std::fill(used.get(), used.get() + count, true);
    std::fill(left.get(), left.get() + count, 0);
    std::fill(right.get(), right.get() + count, width);
  }
};
