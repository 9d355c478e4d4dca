#pragma once

#include <utility>

#include "gl/Color.h"
#include "gl/draw/ImageOperations.h"
#include "gl/runtime/Shared.h"

namespace OGL_KRV6_AE::imageops {

// Posts the operation to the GL worker when the caller is another thread. Answers true when
// it ran there; a failed run clears the destination, so that a half-drawn image never passes
// for a result. Answers false on the worker, where the caller goes on with the work.
template <class Result, class... Parameters, class... Arguments>
bool Marshal(XIImage* destination, Result (*operation)(Parameters...), Arguments&&... arguments) {
  if (!ThreadCall(operation, std::forward<Arguments>(arguments)...)) return false;
  if (!Shared::LastRequestSucceeded()) Clear(destination, Color::Transparent);
  return true;
}

// Runs the test seam for a finished tile.
inline void TileDone(int tile) {
  if (sTileHook != nullptr) sTileHook(tile);
}

}  // namespace OGL_KRV6_AE::imageops
