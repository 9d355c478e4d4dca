// The parameter array of one command: every parameter's record at the command's time. For
// FRAME_SETUP, RENDER and FRAME_SETDOWN the input layer carries pixels; other layer records
// only say whether a layer is chosen (reserved0).
#pragma once

#include <vector>

#include "aesdk/pf_param.h"

namespace testhost {

class Effect;

class ParamArray {
public:
    ParamArray(Effect& effect, PF_Cmd cmd, int32_t time);
    ~ParamArray(); // releases the pixels the host rendered for the command
    ParamArray(const ParamArray&) = delete;
    ParamArray& operator=(const ParamArray&) = delete;

    // count pointers and a terminating null.
    PF_ParamDef** Pointers() { return mPointers.data(); }
    int Count() const { return static_cast<int>(mRecords.size()); }

private:
    Effect& mEffect;
    std::vector<PF_ParamDef> mRecords;
    std::vector<PF_ParamDef*> mPointers;
    std::vector<void*> mHostWorlds; // data of worlds the host rendered into the records
};

} // namespace testhost
