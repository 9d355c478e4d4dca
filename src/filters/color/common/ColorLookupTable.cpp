/*
 * Allocates lookup tables with their entries left unset and counts them in one process-wide
 * atomic; a failed allocation throws before it is counted.
 */
#include "filters/color/common/ColorLookupTable.h"

#include <atomic>
#include <new>

#include "aesdk/pf_types.h"

namespace colorlut {

namespace {
std::atomic<uint64_t> sTablesAllocated{0};
}

Table AllocateTable() {
  Table table(new (std::nothrow) Entry[kTableLength]);
  if (!table) throw int(PF_Err_OUT_OF_MEMORY);
  sTablesAllocated.fetch_add(1, std::memory_order_relaxed);
  return table;
}

uint64_t TablesAllocated() { return sTablesAllocated.load(std::memory_order_relaxed); }

}  // namespace colorlut
