// Looking up a family member's row of data by its filter identifier.
#pragma once

#include <cassert>
#include <cstdint>
#include <span>

namespace familyrows {

// The row of `rows` whose `id` is `id`; null when none is.
template <class Row>
const Row* Find(std::span<const Row> rows, int32_t id) {
  for (const Row& row : rows)
    if (row.id == id) return &row;
  return nullptr;
}

// The row a frame is built on: the filter is known to be a member.
template <class Row>
const Row& Require(const Row* row) {
  assert(row != nullptr && "not a member of the filter's family");
  return *row;
}

}  // namespace familyrows
