// The "KRV Host UI Suite" krvhost offers every module it loads, so the suite's alerts, alert
// frames, panels and progress reach the console. Its functions carry no context: they answer
// through ConsoleUi::Live(); with no console an alert goes to standard error and every panel
// is cancelled.
#pragma once

#include "aesdk/krv_host_ui.h"

namespace testhost {
class SuiteRegistry;
}

namespace krvhost {

const KRV_HostUISuite1* HostUiSuite();
// Offers version 1 in a host's registry; before GLOBAL_SETUP, where the module looks for it.
void OfferHostUi(testhost::SuiteRegistry& suites);

} // namespace krvhost
