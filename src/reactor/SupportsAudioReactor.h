// The mix-in of every filter with a Beat Reactor: the group's descriptions, the rules that
// enable and grey its controls, the enable checkbox's value for old projects, the audio out
// flag, the state one render hands from the reactor's outputs to its graph, and the sequence
// data the shell reaches through AudioReactorOf.
#pragma once

#include <cstdint>

#include "aesdk/pf_types.h"
#include "reactor/AudioReactor.h"

class FilterShell;
class ParamDescription;
class Stream;

class SupportsAudioReactor {
 public:
  SupportsAudioReactor() = default;
  virtual ~SupportsAudioReactor();
  SupportsAudioReactor(const SupportsAudioReactor&) = delete;
  SupportsAudioReactor& operator=(const SupportsAudioReactor&) = delete;

  // The sequence data's part of the record's life and the contents of its audio section. The
  // sequence data frames the section (markers and length) and hands the reactor a stream over
  // exactly its bytes. Until the external-file sequence data lands a filter keeps nothing.
  virtual PF_Err AudioSequenceSetup(FilterShell&) { return 0; }
  // Empties the process-wide reactor cache, every instance's entries with it.
  virtual PF_Err AudioSequenceSetdown(FilterShell& shell);
  // Writes the reactor's record; the stream's first failure is what counts.
  virtual PF_Err AudioWrite(FilterShell&, Stream&) { return 0; }
  // Reads the reactor's record from a stream over exactly the section's bytes.
  virtual PF_Err AudioRead(FilterShell&, Stream&) { return 0; }
  virtual void AudioFreeSequenceData(FilterShell&) {}

  // Adds the group's descriptions to the filter's map; called last by the filter's
  // constructor, after the values-limited flag is set. A map already described (3171 present)
  // only gains 3237 and, under After Effects 5 or later, host flag 8 on 3233 to 3235.
  static void Internal_InitAudioReactorParams(ParamDescription& map);
  // "Enable Beat Reactor" reads on in projects saved before it existed.
  static void SetAltParamDefaults(FilterShell& shell);
  // Enables and greys the group's controls from the enable checkbox, the sound source, the
  // apply slots and the graph choice. `extra` is -1 (no filter-specific controls).
  static void Internal_EnableDisableIntegratedAudioReactor(FilterShell& shell, long extra);
  // Premiere Pro is not told that the effect uses audio.
  PF_OutFlags OutFlagsForIntegratedAudio(PF_OutFlags flags, const FilterShell* shell) const;

  // What the render's reactor step leaves for the graph overlay of the same render.
  bool mReactorCached = false;  // the analysis belongs to the process-wide cache
  float* mGraphValues = nullptr;  // owned (array)
  int64_t mGraphSize = 0;
  float mSlotLevels[3] = {-1.0f, -1.0f, -1.0f};  // -1 while not computed
  GEN2::ReactorSampler mSamplerBoxes[3] = {};
};
