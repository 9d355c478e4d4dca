// The images a drop shadow needs besides the host's: the source copied into the output's
// frame and the renderer's scratch image. Both fail as out of memory when storage cannot be
// had, so the host never takes an untouched frame for a finished one.
#pragma once

#include <functional>
#include <utility>

#include "image/ImageGeometry.h"
#include "image/PixWorld.h"

class BaseKeyFrame;
class Host;

namespace shadow {

// The output-sized source copy, and the renderer's scratch storage (the translated alpha).
enum class ShadowImage { kSourceCopy, kShadowWorld };

// Whether storage for `which` may be had; replaceable so tests can refuse either.
using ShadowStorageGate = bool (*)(ShadowImage which);
extern ShadowStorageGate gShadowStorageGate;

// Gives `image` storage of `box`, its pixels left for the caller to write; false when it
// cannot be had.
bool AllocateImage(ShadowImage which, PixWorld& image, const ShortRect& box);

// `image` with storage of `box`, or LException carrying the platform's memory error (-108
// when it reports none).
void AllocateOrThrow(ShadowImage which, PixWorld& image, const ShortRect& box);
// The same error unless storage for `which` may be had, for storage that is not an image.
void AdmitOrThrow(ShadowImage which);
// Hands a finished source copy back: the next copy of the same size takes its storage, as a
// host's cache keeps its worlds, instead of fresh pages the system clears first. One spare is
// kept, replaced by the latest.
void KeepForReuse(ShadowImage which, PixWorld& image);

// row(y) for every row of `image`, spread over the host's workers (on this thread without
// them), which also makes each worker the first to touch its rows' fresh pages. False when
// the host was asked to stop, some rows then left undone.
bool ForEachRowOnWorkers(Host* host, BaseKeyFrame& keyFrame, const PixWorld& image, const std::function<void(int)>& row);

// The source placed at `offset` inside an image of the output's size, transparent around it,
// its rows written on the workers. False when stopped before every row was written.
bool CopyIntoOutputFrame(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& output,
                         std::pair<int32_t, int32_t> offset, PixWorld& copy);

}  // namespace shadow
