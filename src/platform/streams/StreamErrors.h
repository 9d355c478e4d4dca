#pragma once

#include <cstdint>

// Result codes of streams and file services. They keep the classic Mac OS numbers because
// stored records and callers compare against them.
inline constexpr int32_t kUnimplementedErr = -4;        // operation this stream cannot do
inline constexpr int32_t kDiskFullErr = -34;            // no room left on the volume
inline constexpr int32_t kIOErr = -36;                  // wrong direction, or a record that is not ours (bad version, signature or marker)
inline constexpr int32_t kBadNameErr = -37;             // a name or path the system cannot take
inline constexpr int32_t kEndOfDataErr = -39;           // data ends early
inline constexpr int32_t kPositionBeforeStartErr = -40; // a position before the start
inline constexpr int32_t kParamErr = -50;               // bad argument (negative count, arithmetic overflow)
inline constexpr int32_t kWritePermissionErr = -61;     // the file or folder may not be written
inline constexpr int32_t kMemFullErr = -108;            // memory could not be had
