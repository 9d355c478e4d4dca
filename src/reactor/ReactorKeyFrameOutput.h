// The Beat Reactor's step before a reactive filter renders: the sound around the current
// time, from the host's layer or an external file, analysed into the levels that drive the
// parameters the apply slots name, and the graph and levels the overlay draws afterwards.
#pragma once

#include <cstdint>

#include "reactor/AudioReactor.h"

class FilterShell;
class KeyFrame;
class ParamDescriptionOwner;
class PixWorld;
class SupportsAudioReactor;

// What a filter's render hands the Beat Reactor: the filter, its descriptions, its mix-in and
// the current time in seconds (the host's, unless one is given).
struct InternalReactorParams {
  InternalReactorParams(FilterShell* shell, ParamDescriptionOwner* owner, SupportsAudioReactor* reactor,
                        const float* time = nullptr);

  FilterShell* mShell;
  ParamDescriptionOwner* mOwner;
  SupportsAudioReactor* mReactor;
  float mTime;
};

// Gathers the group's settings and the sound, finds or builds the frame's reactor and leaves
// the graph, the slot levels and the sampler boxes in the mix-in. Null when the group is off
// or no sound can be had; an external file that cannot be used also draws its warning into
// output and sets *skip. The time offset (seconds) moves the analysed time.
GEN2::AudioReactor* Internal_CreateNewAudioReactor(InternalReactorParams& params, const PixWorld& output, bool* skip,
                                                   float timeOffset = 0.0f);

// Writes each active slot's output into the key frame value of table[item] of its "Apply
// Parameter" item, within the target's valid range. A set *skip means the warning replaced
// the frame and the filter returns without rendering. With reactorOut the reactor is handed to
// the caller (who deletes it unless the mix-in marks it cached) instead of deleted here.
void Internal_OutputAudioToKeyFrame(KeyFrame* keyFrame, const uint32_t* table, int32_t count,
                                    InternalReactorParams& params, const PixWorld& output, bool* skip,
                                    float timeOffset = 0.0f, GEN2::AudioReactor** reactorOut = nullptr);
