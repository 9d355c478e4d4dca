// The effect streams the AEGP stream suite hands out: one parameter of one effect each, live
// from GetNewEffectStreamByIndex until DisposeStream.
#pragma once

#include "aesdk/aegp.h"

namespace testhost {

class Effect;

struct StreamRecord {
    Effect* mEffect;
    int mIndex;
};

// The stream behind a handle, or null (reported as a bad argument of the callback) for one
// that was never handed out or was disposed of. Enters the thread gate for the callback.
StreamRecord* FindStream(AEGP_StreamRefH handle, const char* callback);

} // namespace testhost
