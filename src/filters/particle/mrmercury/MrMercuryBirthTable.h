// The birth table the filter fills for the renderer: trunc(lifeSteps) rows of one record per
// emitter, every word 69.0 until written (so unwritten rows read invalid).
#pragma once

#include <cstdint>
#include <memory>

namespace MrMercuryFilterNS {

// The most words a table may hold.
inline constexpr int64_t kMaxBirthTableWords = 2147483647;

// Rows of a life of lifeSteps steps: trunc(lifeSteps), saturated; 0 for a life that is not
// a positive number.
int64_t BirthTableRows(float lifeSteps);
// Words of the table, in 64 bits; emitters below 0 count as 0.
int64_t BirthTableWords(int32_t emitters, float lifeSteps);

struct BirthTable {
  std::unique_ptr<int32_t[]> words;
  int64_t rows = 0;
  int32_t emitters = 0;
};
// A new table filled with 69.0; throws the integer 4 (out of memory) before allocating when it
// would pass kMaxBirthTableWords, and when the allocation fails.
BirthTable NewBirthTable(int32_t emitters, float lifeSteps);

}  // namespace MrMercuryFilterNS
