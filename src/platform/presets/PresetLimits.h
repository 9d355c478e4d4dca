#pragma once

#include <cstddef>
#include <cstdint>

// Bounds on preset files from outside. No real preset comes near them; a file that passes
// them still cannot make the reader allocate more than a few times its own size.
namespace krv::presets {

inline constexpr uint64_t kMaxPresetFileBytes = uint64_t{32} << 20;
inline constexpr size_t kMaxPresetRecords = 65536;
inline constexpr size_t kMaxKeyFramesPerRecord = 100000;
// Over the whole preset: an empty `<keyframe/>` is 11 bytes of a file but some 160 in memory.
inline constexpr size_t kMaxKeyFramesPerPreset = 262144;

}  // namespace krv::presets
