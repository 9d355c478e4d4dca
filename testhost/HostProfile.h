// Which host the test host pretends to be, and which of its optional services it offers.
#pragma once

#include <string>

#include "aesdk/pf_data.h"

namespace testhost {

struct HostProfile {
    uint32_t mApplId = PF_APPL_ID_AFTER_EFFECTS;
    PF_SpecVersion mVersion{13, 2};
    // Pixel format of the worlds the host hands out: the depth of the module it drives.
    PF_PixelFormat mWorldFormat = PF_PixelFormat_ARGB128;
    // Render through SMART_PRE_RENDER / SMART_RENDER instead of FRAME_SETUP / RENDER.
    bool mSmartRender = true;
    // Without them the module falls back on its own Memory Manager handles.
    bool mHandleCallbacks = true;
    bool mWorldCallbacks = true;
    // Move every unlocked host handle between commands, as a real host may.
    bool mMoveUnlockedHandles = true;

    static HostProfile AfterEffects(int16_t major = 13, int16_t minor = 2);
    static HostProfile Premiere(int16_t major, int16_t minor);
    static HostProfile Application(uint32_t applId, int16_t major, int16_t minor);

    // "FXTC 13.2", for test names and messages.
    std::string Describe() const;
};

// A four-character code from its text ("FXTC"); exactly four characters.
uint32_t FourCC(const char* text);

} // namespace testhost
