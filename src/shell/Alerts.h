// Alerts of the suite's own file and preset operations, and the host message of a failed call
// that has no filter object.
#pragma once

#include "aesdk/aesdk.h"

// Message n of the alert list in a native alert.
void DoPostAlert(short message);
// A text of at most 255 characters in a native alert.
void PostStringAlert(const char* text);
// Message n of the alert list into the host's message line, with the display flag.
void PostShellMessage(PF_OutData* out, short message);
