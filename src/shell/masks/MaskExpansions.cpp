// The expansion of every mask of the effect's layer at a time, through the AEGP interface,
// mask and stream suites. Every mask, stream and value obtained is disposed of.
#include <vector>

#include "aesdk/aegp.h"
#include "shell/FilterShell.h"
#include "shell/ShellHooks.h"
#include "shell/common/SuiteHandle.h"
#include "shell/masks/HostPaths.h"

namespace {

// Holds the three suites for one request together with direct pointers to their function tables.
// The pointers are good only while the StSuite members live, so they must not outlast this object.
struct MaskSuites {
  explicit MaskSuites(const PF_InData* in)
      : pfSuite(in, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1),
        maskSuite(in, kAEGPMaskSuite, kAEGPMaskSuiteVersion4),
        streamSuite(in, kAEGPStreamSuite, kAEGPStreamSuiteVersion4),
        pf(pfSuite.Get<AEGP_PFInterfaceSuite1>()),
        masks(maskSuite.Get<AEGP_MaskSuite4>()),
        streams(streamSuite.Get<AEGP_StreamSuite4>()) {}

  // Every suite with every entry the expansions need.
  bool Ready() const {
    // The table pointers are tested before their entries, since the entry tests read through them.
    return pf != nullptr && masks != nullptr && streams != nullptr && pf->AEGP_GetEffectLayer != nullptr &&
           pf->AEGP_ConvertEffectToCompTime != nullptr && masks->AEGP_GetLayerNumMasks != nullptr &&
           masks->AEGP_GetLayerMaskByIndex != nullptr && masks->AEGP_DisposeMask != nullptr &&
           streams->AEGP_GetNewMaskStream != nullptr && streams->AEGP_GetNewStreamValue != nullptr &&
           streams->AEGP_DisposeStreamValue != nullptr && streams->AEGP_DisposeStream != nullptr;
  }

  // One mask's expansion at the composition time.
  A_Err Expansion(AEGP_LayerH layer, int32_t index, const A_Time& time, float& value) const {
    // Zero stands for every failure below, so the caller can store the value without looking at
    // the error first.
    value = 0.0f;
    const AEGP_PluginID plugin = GetAEGPPluginID();
    AEGP_MaskRefH mask = nullptr;
    A_Err error = masks->AEGP_GetLayerMaskByIndex(layer, index, &mask);
    // Nothing has been obtained yet, so this exit has nothing to dispose of. A null mask without a
    // host error is reported as an invalid index.
    if (error != PF_Err_NONE || mask == nullptr) return error != PF_Err_NONE ? error : PF_Err_INVALID_INDEX;
    AEGP_StreamRefH stream = nullptr;
    error = streams->AEGP_GetNewMaskStream(plugin, mask, AEGP_MaskStream_EXPANSION, &stream);
    if (error == PF_Err_NONE && stream == nullptr) error = PF_Err_INVALID_INDEX;
    if (error == PF_Err_NONE) {
      AEGP_StreamValue read{};
      // The time is read as composition time, which is why MaskHandle converts the effect's time
      // before it calls this.
      error = streams->AEGP_GetNewStreamValue(plugin, stream, AEGP_LTimeMode_CompTime, &time, 0, &read);
      if (error == PF_Err_NONE) {
        value = static_cast<float>(read.val.one_d);
        // Only a value that was really obtained is disposed of; a failed read skips both this and
        // the assignment.
        streams->AEGP_DisposeStreamValue(&read);
      }
    }
    // Both disposals also run after a failed stream or value call, and the stream goes before the
    // mask it was made from. Their own results are dropped, so the first error is the one
    // returned.
    if (stream != nullptr) streams->AEGP_DisposeStream(stream);
    masks->AEGP_DisposeMask(mask);
    return error;
  }

  // Declared before the raw pointers because members are initialised in declaration order, and pf,
  // masks and streams are taken out of these holders.
  StSuite pfSuite;
  StSuite maskSuite;
  StSuite streamSuite;
  const AEGP_PFInterfaceSuite1* pf;
  const AEGP_MaskSuite4* masks;
  const AEGP_StreamSuite4* streams;
};

}  // namespace

// Appends one expansion per mask to values without clearing it first. Missing call data or suites
// answer 0, the same as success, with nothing appended.
int FilterShell::MaskHandle(std::vector<float>& values, float seconds) {
  if (mInData == nullptr) return 0;
  const MaskSuites suites(mInData);
  if (!suites.Ready()) return 0;
  A_Time time{};
  A_Err error = suites.pf->AEGP_ConvertEffectToCompTime(
      mInData->effect_ref, hostpaths::ReaderHostTime(*mInData, seconds), mInData->time_scale, &time);
  AEGP_LayerH layer = nullptr;
  if (error == PF_Err_NONE) error = suites.pf->AEGP_GetEffectLayer(mInData->effect_ref, &layer);
  int32_t count = 0;
  if (error == PF_Err_NONE) error = suites.masks->AEGP_GetLayerNumMasks(layer, &count);
  // Refused before the loop, so a broken count cannot drive the appends. A count of zero or less
  // simply runs no pass.
  if (error == PF_Err_NONE && count > hostpaths::kMostMasks) error = hostpaths::kBrokenCount;
  for (int32_t index = 0; index < count && error == PF_Err_NONE; ++index) {
    float expansion = 0.0f;
    error = suites.Expansion(layer, index, time, expansion);
    // Appended even when the read failed: an error at index 2 leaves three new entries, the last
    // one 0, and then ends the loop.
    values.push_back(expansion);
  }
  if (error != PF_Err_NONE) SetErrorStatus(static_cast<short>(error));
  return error;
}
