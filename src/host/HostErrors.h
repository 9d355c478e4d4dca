// Errors the host layer raises.
#pragma once

#include <cstdint>

// Four-character error code of a missing (null) object.
inline constexpr int32_t kNilObjectError = ('n' << 24) | ('i' << 16) | ('l' << 8) | 'P';

[[noreturn]] void ThrowNilHost();
