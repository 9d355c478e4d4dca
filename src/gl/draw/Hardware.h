#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gl/GLExport.h"

// What the graphics driver is and can do. The driver's strings are read on the GL worker, at
// most once per process for the cached answers.
namespace OGL_KRV6_AE {

inline constexpr const char* NVIDIA_GEFORCE2 = "geforce2";
KRV_GL_EXPORT extern const char* const INITIAL_LAUNCH_INFO_1;
KRV_GL_EXPORT extern const char* const INITIAL_LAUNCH_INFO_2;

// Copies the driver string into the buffer (at most length - 1 characters and a zero); leaves
// the buffer untouched when the string is not available. Runs on the worker.
KRV_GL_EXPORT void GetString(unsigned name, char* buffer, int length);
KRV_GL_EXPORT std::string GetVersion();
KRV_GL_EXPORT std::string GetCard();
KRV_GL_EXPORT std::string GetVendor();
// The version string after its first blank.
KRV_GL_EXPORT std::string GetDriver();
// The first non-zero number in the renderer string, read at each position as atoi does
// (saturating at the int range); 0 when there is none.
KRV_GL_EXPORT std::int64_t GetCardSeries();
KRV_GL_EXPORT int GetCardMemorySize();
// Substring tests on the renderer string (case-sensitive).
KRV_GL_EXPORT bool IsCard(const std::string& name);
KRV_GL_EXPORT bool IsATI();
KRV_GL_EXPORT bool IsMacATI();
KRV_GL_EXPORT bool IsQuadro();
KRV_GL_EXPORT bool IsBasicQuadro();

// Sets *supported to whether the extension string contains the name (a plain substring).
KRV_GL_EXPORT void CheckExtension(const char* name, bool* supported);
KRV_GL_EXPORT bool IsExtensionSupported(const char* name);
KRV_GL_EXPORT bool IsFrameBufferSupported();
KRV_GL_EXPORT bool IsHalfFloatSupported();
KRV_GL_EXPORT bool IsFloatSupported();
KRV_GL_EXPORT bool IsDepthTextureSupported();
// Whether a 16-bit RGBA texture keeps its internal format; probed once on the worker.
KRV_GL_EXPORT bool IsShortSupported();
KRV_GL_EXPORT bool IsLumaSupported();

// The seven labelled lines, and the unsupported-hardware notice when it applies; built once.
KRV_GL_EXPORT std::string HardwareInfoString();

namespace hardwaretest {
// Answers the driver strings from the function instead of GL (null: not available); an
// empty function returns to GL. Resets the caches either way.
KRV_GL_EXPORT void SetDriverStrings(std::function<const char*(unsigned name)> strings);
}  // namespace hardwaretest

}  // namespace OGL_KRV6_AE
