// The module's exported entry points (the version script exports exactly these three).
#include "shell/entry/Dispatch.h"

#define KRV_ENTRY extern "C" __attribute__((visibility("default")))

KRV_ENTRY PF_Err AEMultifilterEntry(uint32_t filterId, PF_Cmd cmd, PF_InData* in, PF_OutData* out,
                                    PF_ParamDef* params[], PF_LayerDef* output, void* extra) {
  return KrvMultifilterEntry(filterId, cmd, in, out, params, output, extra);
}

KRV_ENTRY PF_Err AEmain(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                        void* extra) {
  return KrvMain(cmd, in, out, params, output, extra);
}
