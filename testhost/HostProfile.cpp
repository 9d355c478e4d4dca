/*
 * Builds profiles from an application code and version, leaving the other fields at their
 * defaults, and converts four-character codes to and from text.
 */
#include "testhost/HostProfile.h"

#include <cstring>
#include <stdexcept>

namespace testhost {

HostProfile HostProfile::AfterEffects(int16_t major, int16_t minor)
{
    return Application(PF_APPL_ID_AFTER_EFFECTS, major, minor);
}

HostProfile HostProfile::Premiere(int16_t major, int16_t minor)
{
    return Application(PF_APPL_ID_PREMIERE, major, minor);
}

HostProfile HostProfile::Application(uint32_t applId, int16_t major, int16_t minor)
{
    HostProfile profile;
    profile.mApplId = applId;
    profile.mVersion = {major, minor};
    return profile;
}

std::string HostProfile::Describe() const
{
    std::string text;
    // Takes the highest byte first: 0x46585443 gives 'F', 'X', 'T', 'C', matching the argument
    // order in FourCC.
    for (int shift = 24; shift >= 0; shift -= 8) {
        text += static_cast<char>((mApplId >> shift) & 0xFF);
    }
    text += ' ' + std::to_string(mVersion.major) + '.' + std::to_string(mVersion.minor);
    return text;
}

uint32_t FourCC(const char* text)
{
    // Null is tested first because strlen may not be given it.
    if (text == nullptr || std::strlen(text) != 4) {
        throw std::invalid_argument("a four-character code needs exactly four characters");
    }
    return AESDK_FOURCC(text[0], text[1], text[2], text[3]);
}

} // namespace testhost
