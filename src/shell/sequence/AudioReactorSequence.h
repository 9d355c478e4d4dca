// The part of a filter's Beat Reactor that the sequence data drives: the record's life, the
// contents of its audio section, and the enable checkbox's value for old projects. The
// reactor's mix-in implements it; the shell finds it on a filter through AudioReactorOf.
#pragma once

#include "aesdk/pf_types.h"

class FilterShell;
class Stream;

class AudioReactorSequence {
 public:
  virtual ~AudioReactorSequence() = default;

  virtual PF_Err AudioSequenceSetup(FilterShell& shell) = 0;
  virtual PF_Err AudioSequenceSetdown(FilterShell& shell) = 0;
  // Writes the reactor's record; the stream's first failure is what counts.
  virtual PF_Err AudioWrite(FilterShell& shell, Stream& stream) = 0;
  // Reads the reactor's record from a stream over exactly the section's bytes.
  virtual PF_Err AudioRead(FilterShell& shell, Stream& stream) = 0;
  virtual void AudioFreeSequenceData(FilterShell& shell) = 0;
  // Gives the reactor's enable checkbox the default that projects without it read.
  virtual void AudioSetAltParamDefaults(FilterShell& shell) = 0;
};

// The filter's Beat Reactor when it has one.
AudioReactorSequence* AudioReactorOf(FilterShell& shell);
