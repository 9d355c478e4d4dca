/* Everything of the host interface in one include. */
#ifndef AESDK_AESDK_H
#define AESDK_AESDK_H

#include "aesdk/aefx_suite.h"
#include "aesdk/aegp.h"
#include "aesdk/drawbot.h"
#include "aesdk/krv_host_ui.h"
#include "aesdk/mac_types.h"
#include "aesdk/pf_arb.h"
#include "aesdk/pf_callbacks.h"
#include "aesdk/pf_data.h"
#include "aesdk/pf_event.h"
#include "aesdk/pf_param.h"
#include "aesdk/pf_smart.h"
#include "aesdk/pf_suites.h"
#include "aesdk/pf_types.h"
#include "aesdk/pf_world.h"
#include "aesdk/sp_basic.h"

#endif
