// Builds a numbered string list from its non-empty rows; missing rows stay empty.
#pragma once

#include <array>
#include <span>
#include <string_view>

struct StringRow {
  int number;
  std::string_view text;
};

template <std::size_t N>
std::array<std::string_view, N> BuildStringList(std::span<const StringRow> rows) {
  std::array<std::string_view, N> list{};
  for (const StringRow& row : rows) {
    if (row.number >= 0 && static_cast<std::size_t>(row.number) < N) list[static_cast<std::size_t>(row.number)] = row.text;
  }
  return list;
}
