#pragma once

#include <cstdint>
#include <memory>

// Type-erased access for layers built without the parameter headers (the shell's effect
// options): they hold the current map as an opaque shared pointer, which keeps it alive, and
// ask it for defaults.

// The map of the calling thread's slot in use; the pointee is a ParamDescription.
std::shared_ptr<const void> BindCurrentParamDescriptionErased();

// The default value word of `id` in a map bound above (exact identifier first, then masked);
// 0 for a null map.
uint32_t ParamDescriptionDefaultValueErased(const void* map, uint32_t id);
