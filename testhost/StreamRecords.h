// The streams the AEGP stream suite hands out, live from their GetNew... call until
// DisposeStream: one parameter of one effect, one stream of a scene layer, or one stream of a
// mask of an effect's layer.
#pragma once

#include "aesdk/aegp.h"
#include "aesdk/pf_param.h"

namespace testhost {

class Effect;
class SceneLayer;

struct StreamRecord {
    Effect* mEffect = nullptr; // null for a layer stream
    int mIndex = 0;
    SceneLayer* mLayer = nullptr;
    AEGP_LayerStream mWhich = 0;
    Effect* mMaskEffect = nullptr; // the effect whose layer has the mask, for a mask stream
    PF_PathID mMaskId = 0;
};

// The effect stream behind a handle, or null (reported as a bad argument of the callback) for
// one that was never handed out, was disposed of or is a layer stream. Enters the thread gate
// for the callback.
StreamRecord* FindStream(AEGP_StreamRefH handle, const char* callback);
// The same for a stream of either kind.
StreamRecord* FindAnyStream(AEGP_StreamRefH handle, const char* callback);

} // namespace testhost
