// The C tables the host hands the module. Each function enters through the ThreadGate and
// checks its arguments before it follows any pointer.
#pragma once

#include "aesdk/pf_callbacks.h"
#include "aesdk/pf_smart.h"
#include "aesdk/sp_basic.h"
#include "testhost/HostProfile.h"

namespace testhost {

class Effect;
class SuiteRegistry;
struct CommandFrame;

const PF_InteractCallbacks& InteractCallbacks();
PF_UtilCallbacks MakeUtilCallbacks(const HostProfile& profile);
SPBasicSuite* BasicSuite();
PF_PreRenderCallbacks* PreRenderCallbacks();
PF_SmartRenderCallbacks* SmartRenderCallbacks();
// Offers the suites the test host implements; the others answer "suite not found".
void OfferDefaultSuites(SuiteRegistry& registry);

// The live effect behind ref, entering the gate for callback; null (reported) when ref is
// not an effect of a live host. frame receives the command this thread carries, or null.
Effect* EnterEffectCallback(const void* ref, const char* callback, CommandFrame** frame);

} // namespace testhost
