/*
 * Packs a dash pattern into a single heap block, a 16-byte header with its doubles right behind
 * it, and tells whether a pattern has any length to cut with.
 */
#include "draw/PathRecords.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

static_assert(sizeof(DashRecord) == 16, "the lengths follow the phase and the count, 8-byte aligned");

DashRecord* DashRecord::New(double phase, std::span<const double> lengths) {
  if (lengths.size() > std::size_t(INT32_MAX)) throw std::bad_alloc();
  const auto count = static_cast<int32_t>(lengths.size());
  // Three lengths take 16 + 24 = 40 bytes; an empty span gives a bare header with count 0.
  auto* record = new (::operator new(ByteSize(count))) DashRecord{phase, count};
  std::copy(lengths.begin(), lengths.end(), record->Lengths());
  return record;
}

void DashRecord::Delete(DashRecord* record) { ::operator delete(record); }

bool DashRecord::Cuts(const DashRecord* record) {
  if (record == nullptr || record->count <= 0) return false;
  const double* lengths = record->Lengths();
  return std::any_of(lengths, lengths + record->count, [](double l) { return std::isfinite(l) && l > 0; });
}
