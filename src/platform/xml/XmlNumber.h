#pragma once
// Locale-free number text for the XML files: a host that switched the process to a
// decimal-comma locale must not change what the suite writes or reads.
#include <cstddef>
#include <cstdint>
#include <string>

namespace XML {

// Leading white space is skipped; conversion stops at the first character that does not
// belong to a decimal number; no number gives 0. Out-of-range values saturate. "nan", "inf"
// and hexadecimal forms are not numbers ("0x10" reads as 0).
int64_t ParseDecimalInteger(const char* text, size_t length);
double ParseDecimalReal(const char* text, size_t length);

// printf's "%d" and "%.*g" (digits significant digits) in the "C" locale.
std::string FormatInteger(int64_t value);
std::string FormatReal(double value, int digits);

}  // namespace XML
