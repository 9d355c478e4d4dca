// The suite's filter identifiers with their display names, categories, obsolete twins and
// flags, as data in one place.
#pragma once

#include <cstdint>
#include <span>

struct FilterTableEntry {
  int32_t id;
  const char* displayName;
  const char* category;
  int32_t obsoleteTwinOf;     // the current filter an obsolete entry duplicates, else 0
  bool withStandardTable;     // false where the filter's own identifiers collide with it
  bool dynamicQuery;          // the filter answers the dynamic-flags query
};

std::span<const FilterTableEntry> GetFilterTable();
// The row of an identifier, null for one outside the table.
const FilterTableEntry* FindFilterTableEntry(int32_t id);
// Largest identifier plus one: the size of the description array.
inline constexpr unsigned kFilterIdLimit = 463;
