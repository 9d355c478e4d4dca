// The mix-in of every filter with a Beat Reactor: the group's descriptions, the rules that
// enable and grey its controls, the enable checkbox's value for old projects, the audio out
// flag, the state one render hands from the reactor's outputs to its graph, and the sequence
// data the shell reaches through AudioReactorOf.
#pragma once

#include <cstdint>
#include <memory>

#include "aesdk/pf_types.h"
#include "reactor/AudioReactor.h"
#include "reactor/AudioReactorSeqData.h"
#include "shell/sequence/AudioReactorSequence.h"

class FilterShell;
class ParamDescription;
class Stream;

class SupportsAudioReactor : public AudioReactorSequence {
 public:
  SupportsAudioReactor() = default;
  ~SupportsAudioReactor() override;
  SupportsAudioReactor(const SupportsAudioReactor&) = delete;
  SupportsAudioReactor& operator=(const SupportsAudioReactor&) = delete;

  // The sequence data's part of the record's life and the contents of its audio section. The
  // sequence data frames the section (markers and length) and hands the reactor a stream over
  // exactly its bytes; the reactor keeps the instance's external file there.
  PF_Err AudioSequenceSetup(FilterShell& shell) override;
  // Empties the process-wide reactor cache, every instance's entries with it, and frees the file.
  PF_Err AudioSequenceSetdown(FilterShell& shell) override;
  // Writes the reactor's record; the stream's first failure is what counts.
  PF_Err AudioWrite(FilterShell& shell, Stream& stream) override;
  // Reads the reactor's record from a stream over exactly the section's bytes.
  PF_Err AudioRead(FilterShell& shell, Stream& stream) override;
  void AudioFreeSequenceData(FilterShell& shell) override;
  void AudioSetAltParamDefaults(FilterShell& shell) override { SetAltParamDefaults(shell); }

  // The record: version 1, marker, file flag (123 with a file, else 0), the file's stored
  // form when flagged, marker; 16 bytes without a file, 22 + path length with one.
  static constexpr int32_t kRecordVersion = 1;
  static constexpr uint32_t kRecordMarker = 0xB123B987;
  static constexpr int32_t kRecordHasFile = 123;

  // The instance's descriptor in the shell's slot, created empty when the slot is empty. Never
  // null: without a locked record the descriptor is kept here and dies with the filter object.
  FileDescriptor* RestoreAudioSequenceData(FilterShell& shell);
  void SequenceSetup(FilterShell& shell);
  void SequenceSetdown(FilterShell& shell);
  // The flat record replaces the descriptor; the next call that needs the file reads it again.
  void FreeSequenceData(FilterShell& shell);
  void Write(Stream& stream, FilterShell& shell);
  // A record of another version leaves no file, compatibility error 1 and stream error -36.
  void Read(Stream& stream, FilterShell& shell);
  void SetFileDescriptor(FilterShell& shell, const FileDescriptor& file);
  // The texts of the "External File" and "Watch Folder" buttons; other controls leave the
  // buffer as it is.
  void GetMessage(FilterShell& shell, long hostIndex, unsigned char* text);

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

 private:
  std::unique_ptr<AudioReactorSeqData> mUnstoredDescriptor;
};
