// The curve inside legacy binary presets and wherever a stream is given: the version word 1,
// entries 0 to 255, then 0.0 (1032 bytes), each word in the stream's byte order. Older
// writers left out the version word (1028 bytes).
#pragma once

#include <cstdint>
#include <optional>

#include "params/curve/GraphData.h"
#include "platform/presets/PresetRecords.h"

class Stream;

namespace freehand {

inline constexpr uint32_t kCurveStreamVersion = 1;
inline constexpr int64_t kCurveStreamSize = 1032;
inline constexpr int64_t kLegacyCurveStreamSize = 1028;
// The tag of a legacy binary preset's block that carries one curve.
inline constexpr uint32_t kFreehandBlockTag = 3;

// Writes the stream form and stops at the first failing write, whose result stays in the
// stream's error word; returns that word.
int32_t WriteCurveStream(Stream& stream, const GraphData& curve);

// Reads the stream form into entries 0 to 255 (not the guard) and returns 0, the values
// limited to 0..1 with NaN as 0. A stream that already carries an error is not read and its
// error is returned; a read that fails leaves the curve untouched and returns the error,
// which stays in the stream's error word (-36 when reading threw).
int32_t ReadCurveStream(Stream& stream, GraphData& curve);

// A legacy preset block: the parameter identifier (big-endian 32 bits), then the stream form;
// nothing when memory for it could not be had.
std::optional<krv::presets::PresetBlock> MakeFreehandBlock(int32_t identifier, const GraphData& curve);

struct FreehandBlock {
  int32_t identifier = -1;
  GraphData curve;
};
// The block's identifier and curve, or nothing for a block of another tag or a damaged one.
// The curve starts from `base`, whose guard it keeps.
std::optional<FreehandBlock> ReadFreehandBlock(const krv::presets::PresetBlock& block, const GraphData& base);

}  // namespace freehand
