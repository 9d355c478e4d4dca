/* `main` of the module: the host may call it like AEmain. Defined in C, where a `main` with
   the host's arguments is only a warning, which is silenced here on purpose. */
#include "aesdk/aesdk.h"

#pragma GCC diagnostic ignored "-Wmain"

PF_Err KrvMain(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
               void* extra);

__attribute__((visibility("default"))) PF_Err main(PF_Cmd cmd, PF_InData* in, PF_OutData* out,
                                                    PF_ParamDef* params[], PF_LayerDef* output, void* extra) {
  return KrvMain(cmd, in, out, params, output, extra);
}
