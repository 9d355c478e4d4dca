/*
 * Packs the leading numbers of a release text into one comparable code, with uname supplying the
 * text for the running system.
 */
#include "compat/gl/SystemVersion.h"

#include <sys/utsname.h>

#include <cctype>

namespace krvgl {

unsigned SystemVersionCodeOf(const char* release) {
  unsigned code = 0;
  int digits = 0;
  const char* p = release == nullptr ? "" : release;
  while (digits < 4) {
    while (*p != '\0' && !std::isdigit(static_cast<unsigned char>(*p))) ++p;
    unsigned value = 0;
    // Missing numbers count as zero: "6.1" gives 0x6100, and null gives 0.
    if (*p == '\0') {
      value = 0;
    } else {
      while (std::isdigit(static_cast<unsigned char>(*p))) {
        // Stops growing at 16 or more, so a long run of digits cannot overflow.
        if (value < 16) value = value * 10 + static_cast<unsigned>(*p - '0');
        ++p;
      }
    }
    code = (code << 4) | (value > 15 ? 15u : value);
    ++digits;
  }
  return code;
}

unsigned SystemVersionCode() {
  utsname names{};
  if (uname(&names) != 0) return 0;
  return SystemVersionCodeOf(names.release);
}

}  // namespace krvgl
