/*
 * Sizes and allocates the birth table, checking the size in 64 bits before any memory is
 * requested.
 */
#include "filters/particle/mrmercury/MrMercuryBirthTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "filters/particle/mrmercury/MrMercuryRecords.h"

namespace MrMercuryFilterNS {

int64_t BirthTableRows(float lifeSteps) {
  if (!(lifeSteps > 0.0f)) return 0;
  // Anything past the word limit fails anyway; saturating keeps the product in range.
  return int64_t(std::min(double(std::trunc(lifeSteps)), double(kMaxBirthTableWords) + 1.0));
}

int64_t BirthTableWords(int32_t emitters, float lifeSteps) {
  return int64_t(std::max(emitters, 0)) * int64_t(kBirthRecordWords) * BirthTableRows(lifeSteps);
}

BirthTable NewBirthTable(int32_t emitters, float lifeSteps) {
  const int64_t words = BirthTableWords(emitters, lifeSteps);
  if (words > kMaxBirthTableWords) throw int(4);
  BirthTable table;
  // At least one word is requested, so an empty table still has a non-null pointer. The fill below
  // covers only the counted words, which leaves that spare one unset.
  table.words.reset(new (std::nothrow) int32_t[size_t(std::max<int64_t>(words, 1))]);
  if (!table.words) throw int(4);
  int32_t unwritten;
  // The words are stored as integers, so the marker's bytes are copied unchanged instead of being
  // converted to a number.
  std::memcpy(&unwritten, &kUnwrittenWord, sizeof unwritten);
  std::fill(table.words.get(), table.words.get() + words, unwritten);
  table.rows = BirthTableRows(lifeSteps);
  table.emitters = std::max(emitters, 0);
  return table;
}

}  // namespace MrMercuryFilterNS
