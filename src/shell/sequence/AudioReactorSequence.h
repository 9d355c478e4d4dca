// What a filter with a Beat Reactor gives the sequence data: its part of the record's life
// and the contents of the audio section. The sequence data frames the section (markers and
// length) and hands the reactor a stream over exactly its bytes.
#pragma once

#include "aesdk/pf_types.h"

class FilterShell;
class Stream;

class SupportsAudioReactor {
 public:
  virtual ~SupportsAudioReactor() = default;
  virtual PF_Err AudioSequenceSetup(FilterShell& shell) = 0;
  virtual PF_Err AudioSequenceSetdown(FilterShell& shell) = 0;
  // Writes the reactor's record; the stream's first failure is what counts.
  virtual PF_Err AudioWrite(FilterShell& shell, Stream& stream) = 0;
  // Reads the reactor's record from a stream over exactly the section's bytes.
  virtual PF_Err AudioRead(FilterShell& shell, Stream& stream) = 0;
  virtual void AudioFreeSequenceData(FilterShell& shell) = 0;
};

// The filter's Beat Reactor when it has one.
SupportsAudioReactor* AudioReactorOf(FilterShell& shell);
