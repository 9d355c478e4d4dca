// Arbitrary bytes as the sequence data a project hands to an instance of a filter that may
// find the 1044-byte curve record of an older generation there ("KRV Split 2", "KRV Alpha
// Map"): the first byte picks the render quality, the rest is the handle. After the resetup,
// one render of 16 x 16 pixels and a user change (which converts a legacy record), no handle
// may be read past, the pixels must be numbers, the sequence data must be the bytes as they
// came or a current record, and no suite, handle or world may be left behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "aesdk/aesdk.h"

namespace testhost {
class Effect;
}

namespace legacycurvefuzz {

// `setParams` sets the instance's parameters after its setup; `changed` is the host index
// whose change is reported.
int RunCase(const uint8_t* data, size_t size, uint32_t filterId,
            const std::function<void(testhost::Effect&)>& setParams, PF_ParamIndex changed);

}  // namespace legacycurvefuzz
