// A filter with sequence data of its own (a text payload), an optional Beat Reactor and a
// probe that runs inside a later command, so tests see the record as the filter does.
#pragma once

#include <functional>
#include <string>

#include "shell/FilterShell.h"
#include "reactor/SupportsAudioReactor.h"

namespace seqtest {

inline constexpr int32_t kSequenceFilterId = 901;

class SequenceFilter : public FilterShell, public SupportsAudioReactor {
 public:
  struct Knobs {
    bool hasSequenceData = false;
    std::string setupPayload = "fresh";
    bool audioReactor = false;
    std::string reactorPayload;
    std::string reactorRead;       // what the reactor's reader got
    int reactorReads = 0;
    bool discardLegacy = true;
    int legacyLength = -1;  // the size of a legacy record the filter reads itself
    bool canReadVersion1 = true;
    bool setupDialog = false;
    bool failWrite = false;        // the filter's writer hits a stream failure, then succeeds
    int filterVersion = 1;
    int sequenceSetups = 0;
    int sequenceSetdowns = 0;
    int frees = 0;
  };
  static Knobs& Knob();
  // Runs inside UPDATE_PARAMS_UI, with the sequence handle locked as for any command.
  static std::function<void(SequenceFilter&)>& Probe();
  static int& LiveObjects();

  SequenceFilter() { ++LiveObjects(); }
  ~SequenceFilter() override { --LiveObjects(); }

  void Execute() override;
  const char* GetFilterName() const override { return "KRV Sequence Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }

  bool HasSequenceData() override { return Knob().hasSequenceData; }
  bool HasAudioReactor() override { return Knob().audioReactor; }
  bool DiscardLegacySequenceData() override { return Knob().discardLegacy; }
  int GetLegacySeqDataLength() override { return Knob().legacyLength; }
  bool CanReadVersion1SequenceData() override { return Knob().canReadVersion1; }
  bool HasSetupDialog() override { return Knob().setupDialog; }
  int GetFilterVersion() const override { return Knob().filterVersion; }
  PF_Err SequenceSetup() override;
  PF_Err SequenceSetdown() override;
  PF_Err Write(Stream& stream) override;
  PF_Err Read(Stream& stream) override;
  bool FreeFilterSequenceData() override;

  // The payload of the current record, or null.
  std::string* Payload();

  PF_Err AudioSequenceSetup(FilterShell&) override { return 0; }
  PF_Err AudioSequenceSetdown(FilterShell&) override { return 0; }
  PF_Err AudioWrite(FilterShell&, Stream& stream) override;
  PF_Err AudioRead(FilterShell&, Stream& stream) override;
  void AudioFreeSequenceData(FilterShell&) override {}
};

// Registers the filter and routes the sequence commands to the sequence-data code.
void InstallSequenceFilter();
void RemoveSequenceHooks();

}  // namespace seqtest
