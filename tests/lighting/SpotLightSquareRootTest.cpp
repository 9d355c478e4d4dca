// The light's integer square root against the largest root whose square does not pass the
// value, around every kind of value: small, squares and their neighbours, the top of 32 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lighting/SpotLight.h"

namespace {

TEST(SpotLightSquareRoot, IsTheIntegerRootRoundedDown) {
  std::vector<uint32_t> values;
  for (uint32_t v = 0; v < 70000; ++v) values.push_back(v);
  for (uint64_t r = 2; r < 65536; r += 97) {
    for (int64_t d = -2; d <= 2; ++d) values.push_back(uint32_t(r * r + d));
  }
  for (uint32_t v : {0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFE0001u, 0xFFFE0000u, 0x80000000u, 0x7FFFFFFFu}) values.push_back(v);
  for (uint32_t v : values) {
    const uint64_t r = SpotLight::SquareRootDown(v);
    ASSERT_LE(r * r, v) << v;
    ASSERT_GT((r + 1) * (r + 1), v) << v;
  }
}

}  // namespace
