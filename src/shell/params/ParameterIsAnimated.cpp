// Whether the host animates a parameter (key frames or an expression), asked through the
// AEGP suites, each acquired and released within the question.
#include "shell/FilterShell.h"
#include "shell/ShellHooks.h"
#include "shell/common/HostIdentification.h"
#include "shell/common/SuiteHandle.h"

bool FilterShell::ParameterIsAnimated(int id) {
  if (!HasControlList()) PrepareParams();
  const long controlNumber = GetControlNumber(static_cast<uint32_t>(id));
  if (controlNumber < 1) return false;
  if (!xIsRunningAE5() || mInData == nullptr || mInData->pica_basicP == nullptr) return true;
  StSuite pfInterface(mInData, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
  StSuite effects(mInData, kAEGPEffectSuite, kAEGPEffectSuiteVersion1);
  StSuite streams(mInData, kAEGPStreamSuite, kAEGPStreamSuiteVersion4);
  StSuite keyframes(mInData, kAEGPKeyframeSuite, kAEGPKeyframeSuiteVersion2);
  const auto* pf = pfInterface.Get<AEGP_PFInterfaceSuite1>();
  const auto* effectSuite = effects.Get<AEGP_EffectSuite1>();
  const auto* streamSuite = streams.Get<AEGP_StreamSuite4>();
  const auto* keySuite = keyframes.Get<AEGP_KeyframeSuite2>();
  if (pf == nullptr || effectSuite == nullptr || streamSuite == nullptr || keySuite == nullptr) return true;
  // Streams are numbered as the host numbers the declared parameters.
  const long hostIndex = GetHostIndex(controlNumber);
  if (hostIndex < 0) return false;
  AEGP_EffectRefH effect = nullptr;
  if (pf->AEGP_GetNewEffectForEffect == nullptr ||
      pf->AEGP_GetNewEffectForEffect(GetAEGPPluginID(), mInData->effect_ref, &effect) != 0 || effect == nullptr) {
    return true;
  }
  bool animated = true;
  AEGP_StreamRefH stream = nullptr;
  if (streamSuite->AEGP_GetNewEffectStreamByIndex != nullptr &&
      streamSuite->AEGP_GetNewEffectStreamByIndex(GetAEGPPluginID(), effect, static_cast<PF_ParamIndex>(hostIndex),
                                                   &stream) == 0 &&
      stream != nullptr) {
    int32_t count = 0;
    if (keySuite->AEGP_GetStreamNumKFs != nullptr && keySuite->AEGP_GetStreamNumKFs(stream, &count) == 0) {
      if (count == -1) {
        animated = false;
      } else if (count == 0) {
        A_Boolean varies = 0;
        animated = streamSuite->AEGP_IsStreamTimevarying != nullptr &&
                   streamSuite->AEGP_IsStreamTimevarying(stream, &varies) == 0 && varies != 0;
      }
    }
    if (streamSuite->AEGP_DisposeStream != nullptr) streamSuite->AEGP_DisposeStream(stream);
  }
  if (effectSuite->AEGP_DisposeEffect != nullptr) effectSuite->AEGP_DisposeEffect(effect);
  return animated;
}
