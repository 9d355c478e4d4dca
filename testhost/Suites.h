// The suite tables the test host implements. Suites that depend on a composition start with
// what the shell needs and grow with the features that need more.
#pragma once

#include "aesdk/aegp.h"
#include "aesdk/pf_suites.h"

namespace testhost {

const PF_ParamUtilsSuite1* ParamUtilsSuite();
const PF_AppSuite6* AppSuite();
const AEGP_UtilitySuite5* UtilitySuite();
const AEGP_PFInterfaceSuite1* PFInterfaceSuite();
const AEGP_LayerSuite11* LayerSuite();
const AEGP_EffectSuite1* EffectSuite();
const AEGP_CameraSuite2* CameraSuite();
const AEGP_LightSuite2* LightSuite();
const AEGP_StreamSuite4* StreamSuite();
const AEGP_KeyframeSuite2* KeyframeSuite();
// The masks of an effect's layer (MaskSuites.cpp).
const PF_PathQuerySuite1* PathQuerySuite();
const PF_PathDataSuite1* PathDataSuite();
const AEGP_MaskSuite4* MaskSuite();
// Paths checked out and mask references not yet disposed of, over all hosts.
int64_t LivePathCheckouts();
int64_t LiveMaskRefs();
// Streams handed out and not yet disposed of, over all hosts.
int64_t LiveStreams();

} // namespace testhost
